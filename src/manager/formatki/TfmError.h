#pragma once
// The error dialog: title bar and description of one error record, a details pane shown
// on demand, and the record printed or sent to the maker's error-report service.
#include <string>

#include "manager/config/VKException.h"
#include "manager/formatki/TfmBaseDlg.h"

namespace ui {
class Button;
class Frame;
}  // namespace ui

namespace mng {

class TfmError : public TfmBaseDlg {
public:
    explicit TfmError(ui::Component* owner = nullptr);

    // Shows the record modally with its own title and description.
    int showFor(const VKException::Info& record);
    // The same with the caller's title and details (the exception message stands in for
    // empty details).
    int showFor(const VKException::Info& record, const std::string& title, const std::string& details);

    // Fills and lays the dialog out for the record without showing it (showFor does this
    // first; a test may render the result).
    void prepare(const VKException::Info& record, const std::string& title, const std::string& details);

    // "Szczegóły" / "Ukryj".
    void toggleDetails();
    bool detailsShown() const;
    ui::Frame* detailsFrame() const { return detailsFrame_; }

    ui::Panel* paTitleLabel;
    ui::Label* laTitle;
    ui::Label* laDetails;
    ui::Button* btDrukuj;
    ui::Button* bbSend;
    ui::Button* btSzczegoly;
    ui::Button* bbWrite;
    ui::Panel* paInformation;

    static constexpr int kMinTitleWidth = 510;
    static constexpr int kMaxTitleWidth = 700;
    static constexpr int kMaxDetailsHeight = 260;

private:
    void FormShow(ui::Component* sender);
    void btDrukujClick(ui::Component* sender);
    void bbSendClick(ui::Component* sender);
    void btSzczegolyClick(ui::Component* sender);
    void layout(const std::string& title, const std::string& details);
    void buildDetails(const VKException::Info& record);
    void print();
    void send();

    const VKException::Info* record_ = nullptr;  // only while shown
    ui::Frame* detailsFrame_ = nullptr;           // owned by the dialog
    int detailsDelta_ = 0;                        // the frame's height + 2
};

// Shows the error dialog for the record; nothing that goes wrong reaches the caller.
void showErrorDialog(const VKException::Info& record);
void showErrorDialogMsg(const VKException::Info& record, const std::string& title, const std::string& details);
// The two above as the manager's error-dialog hook: the caller's title and details when
// given (null: the record's own).
void showErrorRecord(const VKException::Info& record, const std::string* title, const std::string* details);

}  // namespace mng
