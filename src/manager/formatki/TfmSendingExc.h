#pragma once
// The sending dialog of the error report: the operator's comment, what will be sent, and
// "Wyślij". It stays open after a failed send, so the operator may try again.
#include "manager/config/VKException.h"
#include "ui/Form.h"

namespace ui {
class Button;
class GroupBox;
class Memo;
}  // namespace ui

namespace mng {

class TfmSendingExc : public ui::Form {
public:
    explicit TfmSendingExc(ui::Component* owner = nullptr);

    // Shows the dialog modally; true when the report was sent.
    bool execute(const VKException::Info& record);
    bool wasSent() const { return sent_; }

    ui::GroupBox* gbUserInfo;
    ui::Memo* meUserInfo;
    ui::GroupBox* gbSentData;
    ui::Memo* meSentData;
    ui::Button* bbSend;

    static constexpr int kMaxCommentLength = 500;

private:
    void FormShow(ui::Component* sender);
    void bbSendClick(ui::Component* sender);
    void showSentData();
    void send();

    const VKException::Info* record_ = nullptr;
    bool sent_ = false;
};

}  // namespace mng
