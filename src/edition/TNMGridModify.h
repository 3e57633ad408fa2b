#pragma once
// The register's modify grid of the reduced edition: the browse grid in which the operator
// also edits and deletes persons and prints to whom a person's data were disclosed.
#include <functional>

#include "NOMARIS/Podmiot.h"
#include "NOMARIS/screens/TNMGridBase.h"
#include "ui/Action.h"

namespace ui {
class Button;
}

namespace nms {

class TNMGridModify : public TNMGridBase {
public:
    TNMGridModify(ui::Component* owner, ConnectionNM* connection);

    void showModify();
    // Enabled state of the grid's own actions after every search, edit, delete and add.
    void updateModifyActions();

    bool modifyAllowed = true;
    bool appendAllowed = true;
    bool searchOnShow = false;

    ui::Button* bbAddAdr = nullptr;
    ui::Button* bbAppend = nullptr;
    ui::Button* bbEdit = nullptr;
    ui::Button* bbErase = nullptr;
    ui::Button* bbClose = nullptr;
    ui::Action* osbEdit = nullptr;
    ui::Action* osbErase = nullptr;
    ui::Action* osbUdostepnienia = nullptr;
    ui::Action* osbAppend = nullptr;

    void osbEditExecute(ui::Component*);
    void osbEraseExecute(ui::Component*);
    void osbUdostepnieniaExecute(ui::Component*);
    void osbAppendExecute(ui::Component*);

protected:
    void afterShow() override;
    void afterSearch() override;
    void afterAppend(const mng::PodmiotID& id, char kind) override;
    void chooseCurrent() override;
    void enterInGrid() override;

private:
    void setupActions();
    void setCaptionCount();
    void writeRow(const Podmiot& p);
    // Runs a change of the shown rows; on a failure the row's edit is cancelled and the error shown.
    void changeRow(const char* errorTitle, const std::function<void()>& change);
    void bbCloseClick(ui::Component*);
    // The buttons run their actions but keep their own short captions.
    void bbAddAdrClick(ui::Component*) { osbAddAdr->Execute(); }
    void bbAppendClick(ui::Component*) { osbAppend->Execute(); }
    void bbEditClick(ui::Component*) { osbEdit->Execute(); }
    void bbEraseClick(ui::Component*) { osbErase->Execute(); }
};

// The main window's register: the view right, then the modify grid shown modally.
void modify();
void modify(ConnectionNM* connection);

}  // namespace nms
