#pragma once
// Base of the register's edit frames: binding to an entity's datasets, caption, edit or
// view look, validation and storing of values that are not data-aware; the key handlers
// that move on Enter and upper-case what is typed; observers of entities picked in a frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataSource.h"
#include "manager/formatki/ControlSetter.h"
#include "ui/Frame.h"

namespace nms {

// The title of the check's warnings.
extern const char* const kCheckCaption;

class ConnectionNM;
class ManagerSMS;
class Podmiot;
class PodmiotDB;
class TNMFrameBase;

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void frameChanged(TNMFrameBase*) {}
    virtual void entityChosen(TNMFrameBase*, const Podmiot&) {}
};

class TNMFrameBase : public ui::Frame {
public:
    explicit TNMFrameBase(ui::Component* owner);
    ~TNMFrameBase() override;

    void SetFocus() override = 0;
    virtual void bindData() = 0;
    virtual void setConnection(ConnectionNM* connection);
    virtual std::string getCaption(bool edit) = 0;
    virtual void setMode(bool edit, bool upperCase);
    virtual bool validate() = 0;
    virtual void storeControls() = 0;

    void setPodmiotDB(PodmiotDB* podmiotDB);
    PodmiotDB* getPodmiotDB() const { return podmiotDB_; }
    void showCheckWarning(const std::string& caption, const std::string& text);
    void addObserver(FrameObserver* observer, bool owned);
    void notifyObservers(const Podmiot& podmiot);
    void clearObservers();
    bool isUpperCase() const { return upperCase_; }
    // Writes what the data-aware controls still hold into their fields.
    void flushEdits();

    void on_key_press(ui::Component* sender, char32_t& key);
    void on_key_press_uc(ui::Component* sender, char32_t& key);
    void on_key_press_uc_all(ui::Component* sender, char32_t& key);

    data::DataSource dsData{"dsData"};

protected:
    // The frame's data sources (dsData, and dsMain where a frame has one).
    virtual std::vector<data::DataSource*> sources() { return {&dsData}; }
    // A failed check: its warning shown, the focus on the control; false.
    bool fail(ui::Control* focus, const std::string& text);
    // Detaches a data source, or points it at one of the entity's datasets.
    void bindSource(data::DataSource& source, int index);
    // The data source field's text, empty when missing or null.
    static std::string fieldText(data::DataSource& source, const std::string& name);
    // Extended frames of Trandor's register: the phone, then the e-mail edit, checked as
    // notification contacts when the notification tables exist; a failure is shown and focused.
    bool checkContacts(ui::Control* phone, ui::Control* email);
    mng::ControlSetterVec modeControls;
    mng::ControlSetterVec caseControls;
    bool upperCase_ = false;

private:
    bool moveOnEnter(ui::Component* sender, char32_t& key);
    std::vector<std::pair<FrameObserver*, bool>> observers_;
    PodmiotDB* podmiotDB_ = nullptr;
    std::unique_ptr<ManagerSMS> sms_;
};

// Summary frames: one entity read-only in a few boxes.
class TNMFramePodmiotBase : public ui::Frame {
public:
    explicit TNMFramePodmiotBase(ui::Component* owner) : ui::Frame(owner) {}
    virtual void showPodmiot(const Podmiot& podmiot) = 0;
    void on_key_press(ui::Component* sender, char32_t& key);
};

// The frame classes of one person kind.
class FactoryNM {
public:
    virtual ~FactoryNM() = default;
    virtual TNMFrameBase* createStandardFrame(ui::Component* owner, bool simple) = 0;
    virtual TNMFramePodmiotBase* createSummaryFrame(ui::Component* owner) = 0;
    virtual std::string getName() = 0;
    static FactoryNM* create(char kind);
};

TNMFrameBase* createFrame(char kind, ui::Component* owner, bool simple);

}  // namespace nms
