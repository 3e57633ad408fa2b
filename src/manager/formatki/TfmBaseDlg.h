#pragma once
// Base of the framework's dialogs: a header with the system's name and the program's
// version over the dialog's own controls, and a bottom panel for its buttons. Enter moves
// to the next control (buttons are clicked). Controls: TfmBaseDlg.form; a derived dialog's
// description says "inherits TfmBaseDlg" and adds its controls to paMain and paBottom.
#include <string>

#include "ui/Form.h"

namespace ui {
class Image;
class Label;
class Panel;
}  // namespace ui

namespace mng {

class TfmBaseDlg : public ui::Form {
public:
    explicit TfmBaseDlg(ui::Component* owner = nullptr);

    void setHeader(const std::string& systemName, const std::string& version);
    // The same with the running system's name and program version (the Manager's).
    void setHeader();

    // Enter (13) moves the focus to the next control and is swallowed; other keys pass.
    // Derived dialogs attach it to their edits as well.
    void FormKeyPress(ui::Component* sender, char32_t& key);

    ui::Panel* paMain;
    ui::Panel* paImage;
    ui::Image* imgLogo;
    ui::Label* laSysName;
    ui::Label* laVersion;
    ui::Panel* paBottom;

    static constexpr int kHeaderHeight = 99;
    static constexpr int kBottomHeight = 38;
};

}  // namespace mng
