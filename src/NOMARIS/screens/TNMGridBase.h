/*
 * Offers a form that can be used directly or derived from: a host sets the detail handler and the
 * adding rules, calls search, and reads the choice with currentPodmiotID. Derived classes override
 * the protected hooks, which do nothing by default, and do not need to touch the search itself.
 * The database objects are private and live as long as the form, while the connection is only
 * borrowed.
 */
#pragma once
// The register's browse grid: the search frame above, the entities found below it (one row
// per entity and address, fetched in packets of 100 above 100 rows), an optional detail
// panel filled by a host, and the actions that preview, add and inspect entities.
#include <memory>
#include <string>

#include "NOMARIS/screens/TNMQueryEd.h"
#include "data/DataSource.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

namespace mng {
class Query;
class StreamDB;
class TransactionDB;
}  // namespace mng
namespace ui {
class Action;
class Button;
class DBGrid;
class DBNavigator;
class MenuItem;
class Panel;
class PopupMenu;
class Splitter;
class Column;
}  // namespace ui

namespace nms {

class ConnectionNM;
class DetailHandler;
class ManagerSMS;
class PodmiotGUI;

class TNMGridBase : public ui::Form {
public:
    // Links the search frame back to the grid. It keeps a bare pointer, so it must not be used
    // after the grid is gone.
    class Events : public TNMQueryEd::Events {
    public:
        explicit Events(TNMGridBase* grid) : grid_(grid) {}
        void onSeek(TNMQueryEd* frame) override;

    private:
        TNMGridBase* grid_;
    };

    TNMGridBase(ui::Component* owner, ConnectionNM* connection);
    ~TNMGridBase() override;

    ConnectionNM* getConnection() const { return connection_; }
    // With owns set, the grid deletes the handler when it is replaced or when the grid is
    // destroyed; otherwise the caller must keep it alive until then.
    void setDetailHandler(DetailHandler* handler, bool owns);
    bool hasDetailHandler() const { return detailHandler_ != nullptr; }
    void setAllowAdd(bool allow, char kind);
    bool getAllowAdd() const { return allowAdd_; }
    void showQueryFrame(bool show);
    bool isQueryFrameVisible() const;
    int getRecordCount() const { return recordCount_; }
    void search();
    mng::PodmiotID currentPodmiotID(bool withAddress) const;
    // Returns the ID given by the add dialog, which is undefined if nothing was added.
    mng::PodmiotID appendPodmiot(char kind);
    void popupAppendMenu(ui::Button* button);
    void notifySelected();
    void notifyCancelled();
    void updateActions();
    bool isStreamEmpty() const;
    bool isStreamActive() const;
    TNMQueryEd* queryEd() const { return frmQueryEd; }
    PodmiotGUI& gui() const { return *gui_; }
    // The columns of the search for a kind letter.
    static std::string getColumnList(char kind);
    // The address type's name shown in the grid.
    static std::string typAdresuText(const std::string& value);

    ui::Panel* paFrame = nullptr;
    ui::Panel* paMain = nullptr;
    ui::Panel* paGrid = nullptr;
    ui::DBGrid* dgrData = nullptr;
    ui::Splitter* splDetail = nullptr;
    ui::Panel* paDetail = nullptr;
    ui::Panel* paDetailCaption = nullptr;
    ui::Panel* paDetailFrame = nullptr;
    ui::Panel* paBottom = nullptr;
    ui::DBNavigator* dnaData = nullptr;
    ui::Button* bbInfo = nullptr;
    ui::PopupMenu* pmMenu = nullptr;
    ui::PopupMenu* pmMenuAppend = nullptr;
    ui::MenuItem* miModifyOwn = nullptr;
    ui::Action* osbInfo = nullptr;
    ui::Action* osbAddFiz = nullptr;
    ui::Action* osbAddPrw = nullptr;
    ui::Action* osbAddMlz = nullptr;
    ui::Action* osbAddAdr = nullptr;
    ui::Action* osbChanges = nullptr;
    ui::Action* osbModifyOwn = nullptr;
    ui::Action* osbSmsParams = nullptr;
    // Created in the constructor and not loaded from the form, with this form as its owner.
    TNMQueryEd* frmQueryEd = nullptr;
    data::DataSource dsOsoby{"dsOsoby"};

protected:
    // The result rows (the grid's local copy).
    mng::StreamDB& stream() const { return *stream_; }
    // Called each time the form is shown, after the actions are updated; the place to set the
    // initial focus.
    virtual void afterShow() {}
    // Returning false keeps the form open.
    virtual bool canClose() { return true; }
    // Called after a search has loaded its rows, also when it found none.
    virtual void afterSearch() {}
    virtual void afterAppend(const mng::PodmiotID&, char) {}
    // Called on a double click, and only when there is a current row.
    virtual void chooseCurrent() {}
    // Called on Enter in the grid only if no detail handler is set, and also when the grid is
    // empty.
    virtual void enterInGrid() {}

private:
    void createObjects();
    void releaseObjects();
    void setDetailControl(ui::Control* control);
    void FormShow(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void dgrDataDblClick(ui::Component*);
    void dgrDataKeyPress(ui::Component*, char32_t& key);
    void dgrDataGetCellText(ui::Component*, ui::Column& column, std::string& text);
    void dsOsobyDataChange(data::DataSource&, data::Field* field);
    void osbInfoExecute(ui::Component*);
    void osbAddFizExecute(ui::Component*) { appendPodmiot('F'); }
    void osbAddPrwExecute(ui::Component*) { appendPodmiot('P'); }
    void osbAddMlzExecute(ui::Component*) { appendPodmiot('M'); }
    void osbAddAdrExecute(ui::Component*);
    void osbChangesExecute(ui::Component*);
    void osbModifyOwnExecute(ui::Component*);
    void osbSmsParamsExecute(ui::Component*);

    DetailHandler* detailHandler_ = nullptr;
    // Has a meaning only while detailHandler_ is set; it tells whether the grid deletes the
    // handler.
    bool ownsDetailHandler_ = true;
    // Created by the detail handler but deleted by the grid.
    ui::Control* detailControl_ = nullptr;
    std::unique_ptr<mng::Query> query_;
    // Number of rows counted by the last search, which can be more than have been fetched so far;
    // reset to 0 when the form is shown.
    int recordCount_ = 0;
    bool allowAdd_ = true;
    std::unique_ptr<mng::TransactionDB> transaction_;
    // Not owned; it must outlive the grid, which uses it in searches and rights checks.
    ConnectionNM* connection_;
    // Declared after transaction_, so it is also destroyed before it, the same order that
    // releaseObjects follows.
    std::unique_ptr<mng::StreamDB> stream_;
    std::unique_ptr<PodmiotGUI> gui_;
    // Null when the SMS manager is disabled, so test it before use.
    std::unique_ptr<ManagerSMS> sms_;
};

}  // namespace nms
