#pragma once
// The framework's message dialog and the message functions every module calls. The style
// is the Windows message-box style word: buttons in the low four bits (0 done, 1 done and
// cancel, 2 abort/retry/ignore, 3 yes/no/cancel, 4 yes/no, 5 retry/cancel), the icon bits
// (0x10 error, 0x20 question, 0x30 warning, 0x40 information) choose the beep, and bits
// 8-11 the default button (0x100 second, 0x200 third). The functions return the dialog
// result: 1 done, 2 cancel, 3 abort, 4 retry, 5 ignore, 6 yes, 7 no.
#include <memory>
#include <string>

#include "ui/Form.h"

namespace ui {
class Image;
class Label;
class Panel;
}  // namespace ui

namespace mng {

class TMessageButtonsStd;

// The captions the suite's message boxes carry.
inline constexpr const char* kCaptionWarning = "Uwaga";
inline constexpr const char* kCaptionInfo = "Informacja";
inline constexpr const char* kCaptionError = "Błąd !";

// kind: 'I' information, 'Q' question, 'W' warning, 'C' error (any other: information).
int showMessageDlg(const std::string& text, const std::string& caption, char kind, int style);
// The icon follows the style's icon bits: 0x10 error, 0x20 question, 0x30 warning, else
// information.
int messageBox(const std::string& text, const std::string& caption, int style);
int showInfo(const std::string& text, const std::string& caption = kCaptionInfo, int style = 0);
int showQuestion(const std::string& text, const std::string& caption = kCaptionWarning, int style = 4);
int showWarning(const std::string& text, const std::string& caption = kCaptionWarning, int style = 0);
int showError(const std::string& text, const std::string& caption = kCaptionError, int style = 0);

// A text shown by a label as it stands: '&' would otherwise mark an accelerator.
std::string literalCaption(const std::string& text);

// Switches the font style of message texts for its own lifetime: 'B' bold, 'I' italic,
// anything else normal. Setters nest; each restores what it found.
class MessageDialogSetter {
public:
    explicit MessageDialogSetter(char fontStyle);
    ~MessageDialogSetter();
    MessageDialogSetter(const MessageDialogSetter&) = delete;
    MessageDialogSetter& operator=(const MessageDialogSetter&) = delete;

    // The style in force: alignment ('L') and font style ('N' at start).
    static char currentAlignment();
    static char currentFontStyle();

private:
    char savedAlignment_;
    char savedFontStyle_;
};

class TMessageDlg : public ui::Form {
public:
    explicit TMessageDlg(ui::Component* owner = nullptr);
    ~TMessageDlg() override;

    // Runs the dialog modally; the result is 2 to 7 as the button gave, otherwise 1.
    int execute(const std::string& text, const std::string& caption, char kind, int style);

    // The button frame for the style; none for a style without buttons.
    virtual std::unique_ptr<TMessageButtonsStd> createButtons(int style);

    TMessageButtonsStd* buttons() const { return buttons_; }

    ui::Panel* paMessage;
    ui::Image* imgImage;
    ui::Label* laMessage;
    ui::Panel* paBottom;

    static constexpr int kMinTextWidth = 273;
    static constexpr int kMaxTextWidth = 573;
    static constexpr int kMinTextHeight = 32;
    static constexpr int kMaxTextHeight = 400;

protected:
    void describeModal(ui::ModalRecord& record) const override;

private:
    void FormShow(ui::Component* sender);
    void layoutText(const std::string& text);
    void placeButtons();

    std::string text_;
    int style_ = 0;
    TMessageButtonsStd* buttons_ = nullptr;  // owned through the component tree
};

}  // namespace mng
