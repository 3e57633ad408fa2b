#pragma once
// The identifier input of an account of any system, as the ledger's windows use it: a
// system and the account's identifier in that system, observers told of a choice, of each
// typed key and of leaving the input. The windows create it through IdentInputer::create,
// which gives the plain input below unless a program or test installs another creator.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/config/SysID.h"
#include "manager/db/VirtAccountNum.h"
#include "swm/IdentInputerState.h"

namespace ui {
class Control;
class Edit;
class Panel;
}  // namespace ui

namespace swm {

class IdentInputer {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void onSelect(const mng::EntityID& id) = 0;
        virtual void onAttach(mng::SysID system) = 0;
        virtual void onDetach(mng::SysID system) = 0;
        // A typed key; true consumes it. A text handed back (with its system) becomes the
        // chosen identifier.
        virtual bool onKeyPress(char32_t& key, std::string& ident, mng::SysID& system) = 0;
        // Leaving the input; false keeps the focus there.
        virtual bool onFrameExit() = 0;
        // Never called by the input.
        virtual int onReserved() = 0;
    };

    using Creator = std::function<std::unique_ptr<IdentInputer>(ui::Control* parent)>;
    // Null puts the plain input back.
    static void setCreator(Creator creator);
    static std::unique_ptr<IdentInputer> create(ui::Control* parent);

    virtual ~IdentInputer() = default;
    // An observer already registered is not added twice; observers are not owned.
    virtual void addObserver(Observer* observer) = 0;
    virtual void removeObserver(Observer* observer) = 0;
    // The chosen account (element -1 when none or not a number).
    virtual mng::EntityID getKontoID() const = 0;
    // Selects the account's system and writes its id into the input; remember makes it the
    // input's current identifier.
    virtual void setKontoID(const mng::EntityID& id, bool remember) = 0;
    virtual void setSystem(mng::SysID system) = 0;
    virtual mng::SysID getSystem() const = 0;
    virtual void setFocus() = 0;
    // The input or its system choice has the focus.
    virtual bool hasFocus() const = 0;
    // The control the identifier is typed into (none while the input has none).
    virtual ui::Control* input() const = 0;
};

// The plain input: the system's number and the account's identifier in two edits. Enter in
// the identifier chooses it.
class PlainIdentInputer : public IdentInputer {
public:
    explicit PlainIdentInputer(ui::Control* parent);
    ~PlainIdentInputer() override;

    void addObserver(Observer* observer) override;
    void removeObserver(Observer* observer) override;
    mng::EntityID getKontoID() const override;
    void setKontoID(const mng::EntityID& id, bool remember) override;
    void setSystem(mng::SysID system) override;
    mng::SysID getSystem() const override;
    void setFocus() override;
    bool hasFocus() const override;
    ui::Control* input() const override;

    ui::Edit* system() const { return edSystem_; }

private:
    void keyPress(char32_t& key);
    void exitInput();
    void choose(const mng::EntityID& id);

    ui::Panel* panel_ = nullptr;
    ui::Edit* edSystem_ = nullptr;
    ui::Edit* edIdent_ = nullptr;
    std::vector<Observer*> observers_;
    mng::EntityID current_;
};

}  // namespace swm
