#pragma once
// Message boxes with the Windows style word: buttons in the low 4 bits, the icon in the
// next 4, the default button in bits 8-11. Captions of the buttons are Polish. Every box
// goes through the modal test hook.
#include "ui/Form.h"

#include <string>

namespace ui {

constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_DEFBUTTON1 = 0x000;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the box and returns the ID of the button chosen. Esc and the close box give
// IDCANCEL where there is a Cancel button, IDOK for a lone OK, and nothing otherwise.
int MessageBox(const std::string& text, const std::string& caption, int style);
// An OK box titled with the application's title.
void ShowMessage(const std::string& text);

// The form behind MessageBox, named "MessageDlg"; its buttons are named btOk, btCancel,
// btYes, btNo, btAbort, btRetry, btIgnore and its text label laMessage.
class MessageDlg : public Form {
public:
    MessageDlg(const std::string& text, const std::string& caption, int style);
    const std::string& MessageText() const { return text_; }
    int Style() const { return style_; }

protected:
    void describeModal(ModalRecord& record) const override;
    bool CloseQuery() override;

private:
    std::string text_;
    int style_;
};

}  // namespace ui
