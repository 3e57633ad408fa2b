#pragma once
// Asked once, when the program finds no database at its embedded link: the password of
// the first administrator (operator ADMIN) of the database about to be created.
#include <string>

#include "manager/formatki/TfmBaseDlg.h"

namespace ui {
class Button;
class Edit;
class Label;
}  // namespace ui

namespace velmora {

class TfmNowaBaza : public mng::TfmBaseDlg {
public:
    explicit TfmNowaBaza(ui::Component* owner = nullptr);

    void setDatabase(const std::string& path);
    std::string password() const;

    ui::Label* laInfo;
    ui::Label* laPassword;
    ui::Label* laRetype;
    ui::Edit* edPassword;
    ui::Edit* edRetype;
    ui::Button* bbOK;
    ui::Button* bbCancel;

private:
    void bbOKClick(ui::Component* sender);
};

}  // namespace velmora
