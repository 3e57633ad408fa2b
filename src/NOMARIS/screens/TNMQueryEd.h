/*
 * Lets a host run searches through a frame that does not know how a query is executed: the host
 * registers Events, is told of a seek, and then calls addConditions on its own query. Reading the
 * controls is left to ControlsToQuery and its builder for each kind. Kinds travel as letters, with
 * 'N' meaning no particular one.
 */
#pragma once
// The search-criteria frame of the register: the operator's criteria become a search entity
// whose conditions the register core turns into a parameterised query; the frame adds the
// ordering. It can be filled from an entity (a host's criteria).
#include <memory>

#include "NOMARIS/Osoba.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/screens/SlwNM.h"
#include "ui/Frame.h"

namespace mng {
class Query;
}
namespace ui {
class Button;
class ComboBox;
class Edit;
class Label;
class RadioGroup;
}  // namespace ui

namespace nms {

class ConnectionNM;
class TNMQueryEd;

// Builds the search entity of one kind from the frame's controls.
class ControlsToQuery {
public:
    // Both pointers are borrowed; a builder is created for one request and must not outlive the
    // frame or the connection.
    class BuilderBase {
    public:
        BuilderBase(ConnectionNM* connection, TNMQueryEd* frame) : connection_(connection), frame_(frame) {}
        virtual ~BuilderBase() = default;
        virtual void addConditions(mng::Query& query, int sortKind);
        // With useDefaults the address is completed from the connection's parameters, as suits a
        // new entry; a search passes false.
        virtual Podmiot makePodmiot(bool useDefaults, const OsobaID& id) = 0;

    protected:
        Adres makeAdres(bool useDefaults) const;
        ConnectionNM* connection_;
        TNMQueryEd* frame_;
    };
    class BuilderFiz;
    class BuilderPrw;
    class BuilderMlz;
    class BuilderGlw;

    ControlsToQuery(TNMQueryEd* frame, ConnectionNM* connection) : frame_(frame), connection_(connection) {}
    void addConditions(mng::Query& query, int sortKind);
    Podmiot makePodmiot(char kind, const OsobaID& id);
    // Returns a fresh builder owned by the caller.
    std::unique_ptr<BuilderBase> create(char kind);

private:
    TNMQueryEd* frame_;
    ConnectionNM* connection_;
};

// Trimmed, then the first character upper-cased (Polish letters too).
std::string capitalised(const std::string& text);

class TNMQueryEd : public ui::Frame {
public:
    class Events {
    public:
        // Virtual because the frame deletes an owned object through this base type.
        virtual ~Events() = default;
        virtual void onSeek(TNMQueryEd* frame) = 0;
    };

    explicit TNMQueryEd(ui::Component* owner);
    ~TNMQueryEd() override;

    // Needed before addConditions and makePodmiot, which use builder_ without testing it.
    void init(ConnectionNM* connection);
    void release();
    // With owns true the frame deletes the object on replacement or release; otherwise the caller
    // must keep it alive while it is set.
    void setEvents(Events* events, bool owns);
    char getKind() const;
    char getAllowedKind() const;
    void setKind(char kind, int sortKind);
    // A kind other than 'N' locks the radio group, even if the entity's own kind is the one shown.
    void setCriteria(const Podmiot& podmiot, char kind, int sortKind);
    void addConditions(mng::Query& query);
    Podmiot makePodmiot(char kind, const OsobaID& id);
    void SetFocus() override;
    char getCurrentKind() const { return currentKind_; }

    ui::RadioGroup* rgRodzajOsb = nullptr;
    ui::ComboBox* cbSort = nullptr;
    ui::Label* laNazw = nullptr;
    ui::Label* laImie = nullptr;
    ui::Label* laPesel = nullptr;
    ui::Label* laRegon = nullptr;
    ui::Edit* edNazw = nullptr;
    ui::Edit* edImie = nullptr;
    ui::Edit* edPesel = nullptr;
    ui::Edit* edRegon = nullptr;
    ui::Edit* edNip = nullptr;
    ui::Edit* edPKD = nullptr;
    ui::Edit* edMiejsc = nullptr;
    ui::Edit* edKodP = nullptr;
    ui::Edit* edPoczta = nullptr;
    ui::Edit* edTypUl = nullptr;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Button* bbSeek = nullptr;

private:
    void rgRodzajOsbClick(ui::Component* sender);
    void on_key_press(ui::Component* sender, char32_t& key);
    void bbSeekClick(ui::Component* sender);
    void adjustToKind(char kind);
    void selectKindItem(char kind);
    int sortKind() const;

    bool initialised_ = false;
    // The kind the controls are laid out for; it trails the radio group while a click is being
    // handled.
    char currentKind_ = 'N';
    // While true, rgRodzajOsbClick returns at once, so changes made from code are not taken for
    // the operator's.
    bool clickDetached_ = false;
    std::unique_ptr<ControlsToQuery> builder_;
    Events* events_ = nullptr;
    bool ownsEvents_ = false;
    std::unique_ptr<SlwRodzajeSort::Combo> sortCombo_;
    ConnectionNM* connection_ = nullptr;
};

}  // namespace nms
