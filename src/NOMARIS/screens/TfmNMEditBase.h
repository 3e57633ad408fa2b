#pragma once
// The register's small base dialog: the write and cancel buttons at the bottom and the
// save/cancel protocol (validate, then save; cancel; may the window close).
#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
}  // namespace ui

namespace nms {

class TfmNMEditBase : public ui::Form {
public:
    explicit TfmNMEditBase(ui::Component* owner);

    virtual void initFocus() {}
    virtual bool canClose() { return true; }
    virtual bool validate() { return true; }
    virtual bool save() { return true; }
    virtual bool cancel() { return true; }

    // "Zamknij" for true, "Zapisz" for false.
    void showCloseButton(bool close);

    ui::Panel* paMain = nullptr;
    ui::Panel* paBottom = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbCancel = nullptr;

protected:
    void bbWriteClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose) { canClose = this->canClose(); }
    void FormShow(ui::Component*) { initFocus(); }
    void FormKeyPress(ui::Component* sender, char32_t& key);
};

}  // namespace nms
