#include "manager/formatki/TfmSendingExc.h"

#include "core/Text.h"
#include "manager/formatki/DialogContext.h"
#include "manager/formatki/ErrorReport.h"
#include "manager/formatki/FormatkiSettings.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/Memo.h"
#include "ui/Panel.h"

namespace mng {

TfmSendingExc::TfmSendingExc(ui::Component* owner) : ui::Form(owner)
{
    SetName("fmSendingExc");
    SetCaption("Wysyłanie informacji o błędzie");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::Position::ScreenCenter);
    SetClientSize(520, 400);

    auto* paBottom = new ui::Panel(this, this);
    paBottom->SetName("paBottom");
    paBottom->SetBevelOuter(ui::BevelCut::None);
    paBottom->SetHeight(40);
    paBottom->SetAlign(ui::Align::Bottom);

    bbSend = new ui::Button(this, paBottom);
    bbSend->SetName("bbSend");
    bbSend->SetCaption("Wyślij");
    bbSend->SetBounds(520 - 8 - 90, 7, 90, 27);
    bbSend->OnClick = [this](ui::Component*) { send(); };

    gbUserInfo = new ui::GroupBox(this, this);
    gbUserInfo->SetName("gbUserInfo");
    gbUserInfo->SetCaption(" Dodatkowe informacje operatora ");
    gbUserInfo->SetHeight(130);
    gbUserInfo->SetAlign(ui::Align::Top);

    meUserInfo = new ui::Memo(this, gbUserInfo);
    meUserInfo->SetName("meUserInfo");
    meUserInfo->SetMaxLength(kMaxCommentLength);
    meUserInfo->SetScrollBars(ui::ScrollBars::Vertical);
    meUserInfo->SetWordWrap(true);
    meUserInfo->SetAlign(ui::Align::Client);

    // The operator sees what leaves the workstation before it is sent.
    gbSentData = new ui::GroupBox(this, this);
    gbSentData->SetName("gbSentData");
    gbSentData->SetCaption(" Dane, które zostaną wysłane ");
    gbSentData->SetAlign(ui::Align::Client);

    meSentData = new ui::Memo(this, gbSentData);
    meSentData->SetName("meSentData");
    meSentData->SetReadOnly(true);
    meSentData->SetWordWrap(true);
    meSentData->SetScrollBars(ui::ScrollBars::Vertical);
    meSentData->SetColor(ui::clInfoBk);
    meSentData->SetTabStop(false);
    meSentData->SetAlign(ui::Align::Client);

    OnShow = [this](ui::Component*) { meUserInfo->SetFocus(); };
}

void TfmSendingExc::showSentData()
{
    std::vector<std::string> lines;
    const std::string page = FormatkiSettings::errorReportPage();
    lines.push_back("Adres: " + (page.empty() ? std::string("(nie został podany)") : page));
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
