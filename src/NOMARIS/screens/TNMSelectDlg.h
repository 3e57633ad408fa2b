/*
 * Declares two modal dialogs, one that confirms a found entity and one that asks for the kind of a
 * new entity. Callers use the bool or the letter returned by the blocking call and need not read
 * the modal result themselves.
 */
#pragma once
// Confirmation of the single entity that the host's criteria found.
#include "NOMARIS/Podmiot.h"
#include "manager/user/PodmiotID.h"
#include "ui/Form.h"

namespace ui {
class Button;
class Edit;
class SpeedButton;
class PopupMenu;
class MenuItem;
}  // namespace ui

namespace nms {

class ConnectionNM;

class TNMSelectDlg : public ui::Form {
public:
    TNMSelectDlg(ui::Component* owner, ConnectionNM* connection);
    static bool confirm(const mng::PodmiotID& id, ConnectionNM* connection);
    bool showFor(const mng::PodmiotID& id);
    bool show(const Podmiot& podmiot);

    ui::Edit* edNazwa = nullptr;
    ui::Edit* edNip = nullptr;
    ui::Edit* edAdres = nullptr;
    ui::SpeedButton* sbInfo = nullptr;
    ui::Button* bbSelect = nullptr;
    ui::Button* bbCancel = nullptr;

private:
    void FormShow(ui::Component*);
    void sbInfoClick(ui::Component*);

    // Borrowed, not owned: it must outlive the dialog, since both showFor and sbInfoClick use it.
    ConnectionNM* connection_;
    // Set by show(); before that there is no entity for the preview.
    mng::PodmiotID id_;
};

class TNMAppendDlg : public ui::Form {
public:
    explicit TNMAppendDlg(ui::Component* owner);
    char choose(char allowedKind);

    ui::Button* bbAppend = nullptr;
    ui::Button* bbReturn = nullptr;
    ui::PopupMenu* pmAppend = nullptr;
    ui::MenuItem* miOsobaFiz = nullptr;
    ui::MenuItem* miOsobaPrw = nullptr;
    ui::MenuItem* miOsobaMlz = nullptr;

private:
    void FormShow(ui::Component*);
    void bbAppendClick(ui::Component*);
    // Common end of the menu items and of the direct button path.
    void chosen(char kind);
    void miOsobaFizClick(ui::Component*) { chosen('F'); }
    void miOsobaPrwClick(ui::Component*) { chosen('P'); }
    void miOsobaMlzClick(ui::Component*) { chosen('M'); }

    // 'N' allows every kind; 'F', 'P' or 'M' narrows the choice to that one.
    char allowedKind_ = 'N';
    char chosenKind_ = 'N';
};

}  // namespace nms
