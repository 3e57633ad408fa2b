/*
 * Asks the operator for a comment on an error record, shows what will go out and sends the report.
 * execute points record_ at the caller's record for the length of the modal loop, and send reads
 * it from there. A successful send sets sent_ and closes the dialog; execute then returns that
 * flag.
 */
#include "manager/formatki/TfmSendingExc.h"

#include "core/Text.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/ErrorReport.h"
#include "manager/formatki/FormatkiSettings.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmSendingExc);

namespace mng {

TfmSendingExc::TfmSendingExc(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(gbUserInfo, "gbUserInfo")
        .member(meUserInfo, "meUserInfo")
        .member(gbSentData, "gbSentData")
        .member(meSentData, "meSentData")
        .member(bbSend, "bbSend")
        .handler("FormShow", this, &TfmSendingExc::FormShow)
        .handler("bbSendClick", this, &TfmSendingExc::bbSendClick);
    ui::LoadForm(*this, velmora_forms::TfmSendingExc, b);
    // The memo pointer is set by LoadForm, so the limit can only be applied after it.
    meUserInfo->SetMaxLength(kMaxCommentLength);
}

void TfmSendingExc::FormShow(ui::Component*) { meUserInfo->SetFocus(); }

void TfmSendingExc::bbSendClick(ui::Component*) { send(); }

void TfmSendingExc::showSentData()
{
    std::vector<std::string> lines;
    const std::string page = FormatkiSettings::errorReportPage();
    lines.push_back("Adres: " + (page.empty() ? std::string("(nie został podany)") : page));
    // The comment is passed empty because it is not written yet; the line added after the loop
    // stands for it.
    for (const auto& [key, value] : errorReportValues(*record_, ""))
        lines.push_back(key + ": " + value);
    lines.push_back("info: treść wpisana powyżej");
    meSentData->SetLines(lines);
}

bool TfmSendingExc::execute(const VKException::Info& record)
{
    record_ = &record;
    sent_ = false;
    showSentData();
    ShowModal();
    // The record belongs to the caller, so the pointer is dropped before returning; send does
    // nothing while it is null.
    record_ = nullptr;
    return sent_;
}

void TfmSendingExc::send()
{
    if (!record_)
        return;
    const std::string comment = core::Trim(meUserInfo->Caption());
    if (comment.empty() && DialogContext::current().reportNoteRequired())
    {
        showWarning("Przed wysłaniem opisu błędu należy wpisać dodatkowe informacje.", Caption());
        meUserInfo->SetFocus();
        return;
    }
    if (sendErrorReport(*record_, comment, true))
    {
        sent_ = true;
        SetModalResult(ui::mrOk);
    }
}

}  // namespace mng
