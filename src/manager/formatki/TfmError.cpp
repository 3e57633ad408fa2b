#include "manager/formatki/TfmError.h"

#include <algorithm>

#include "core/Text.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/ErrorReport.h"
#include "manager/formatki/ExceptionFramesBuilder.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/formatki/TfmSendingExc.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "xml/XMLSequence.h"

VELMORA_FORM(TfmError);

namespace mng {

namespace {
// Every run of CR and LF characters becomes one blank; the result is trimmed.
std::string flatten(const std::string& text)
{
    std::string out;
    bool inBreak = false;
    for (char c : text)
    {
        if (c == '\r' || c == '\n')
        {
            if (!inBreak)
                out += ' ';
            inBreak = true;
        }
        else
        {
            out += c;
            inBreak = false;
        }
    }
    return core::Trim(out);
}

}  // namespace

TfmError::TfmError(ui::Component* owner) : TfmBaseDlg(owner)
{
    ui::FormBinder b;
    b.member(paTitleLabel, "paTitleLabel")
        .member(laTitle, "laTitle")
        .member(laDetails, "laDetails")
        .member(btDrukuj, "btDrukuj")
        .member(bbSend, "bbSend")
        .member(btSzczegoly, "btSzczegoly")
        .member(bbWrite, "bbWrite")
        .member(paInformation, "paInformation")
        .handler("FormShow", this, &TfmError::FormShow)
        .handler("btDrukujClick", this, &TfmError::btDrukujClick)
        .handler("bbSendClick", this, &TfmError::bbSendClick)
        .handler("btSzczegolyClick", this, &TfmError::btSzczegolyClick);
    ui::LoadForm(*this, velmora_forms::TfmError, b);
}

void TfmError::FormShow(ui::Component*) { bbWrite->SetFocus(); }
void TfmError::btDrukujClick(ui::Component*) { print(); }
void TfmError::bbSendClick(ui::Component*) { send(); }
void TfmError::btSzczegolyClick(ui::Component*) { toggleDetails(); }

void TfmError::layout(const std::string& title, const std::string& details)
{
    laTitle->SetAutoSize(true);
    laTitle->SetWordWrap(false);
    laTitle->SetCaption(literalCaption(flatten(title)));
    const int titleWidth = std::clamp(laTitle->Width(), kMinTitleWidth, kMaxTitleWidth);
    const int titleHeight = laTitle->Height();
    laTitle->SetAutoSize(false);
    laTitle->SetBounds(4, (paTitleLabel->Height() - titleHeight) / 2, titleWidth, titleHeight);

    laDetails->SetAutoSize(true);
    laDetails->SetBounds(8, kHeaderHeight + paTitleLabel->Height() + 10, titleWidth - 8, 13);
    laDetails->SetWordWrap(true);
    laDetails->SetCaption(literalCaption(flatten(details)));
    if (laDetails->Height() > kMaxDetailsHeight)
    {
        laDetails->SetAutoSize(false);
        laDetails->SetHeight(kMaxDetailsHeight);
    }

    paMain->SetHeight(paImage->Height() + titleHeight + std::max(laDetails->Height(), 39) + 21);
    SetClientSize(titleWidth + 8, paMain->Height() + paBottom->Height());
}


void TfmError::buildDetails(const VKException::Info& record)
{
    if (detailsFrame_)
    {
        if (paInformation->Visible())
        {
            paInformation->SetVisible(false);
            SetClientHeight(ClientHeight() - detailsDelta_);
            btSzczegoly->SetCaption("Szczegóły");
        }
        delete detailsFrame_;
        detailsFrame_ = nullptr;
    }
    detailsFrame_ = ExceptionFramesBuilder::getInstance().build(record.getClassName(), record.getXML(),
                                                               record.getSourceFile(), record.getFunction(),
                                                               record.getLine(), this);
    if (detailsFrame_)
    {
        // The frame's own height; once placed it follows the pane.
        detailsDelta_ = detailsFrame_->Height() + 2;
        paInformation->SetHeight(detailsFrame_->Height());
        detailsFrame_->PlaceInto(paInformation, ui::Align::Client);
    }
    btSzczegoly->SetVisible(detailsFrame_ != nullptr);
}

void TfmError::prepare(const VKException::Info& record, const std::string& title, const std::string& details)
{
    setHeader();
    std::string shownDetails = details;
    if (shownDetails.empty() && !record.getExceptionMessage().empty())
        shownDetails = record.getExceptionMessage();
    layout(title, shownDetails);
    buildDetails(record);
    SetLeft((ui::Screen::Width() - Width()) / 2);
    SetTop((ui::Screen::Height() - Height()) / 2);
}

int TfmError::showFor(const VKException::Info& record)
{
    return showFor(record, record.getTitle(), record.getDescription());
}

int TfmError::showFor(const VKException::Info& record, const std::string& title, const std::string& details)
{
    prepare(record, title, details);
    record_ = &record;
    struct Forget {
        const VKException::Info*& r;
        ~Forget() { r = nullptr; }
    } forget{record_};
    return ShowModal();
}

bool TfmError::detailsShown() const { return paInformation->Visible(); }

void TfmError::toggleDetails()
{
    if (!detailsFrame_)
        return;
    if (paInformation->Visible())
    {
        paInformation->SetVisible(false);
        SetClientHeight(ClientHeight() - detailsDelta_);
        btSzczegoly->SetCaption("Szczegóły");
    }
    else
    {
        SetClientHeight(ClientHeight() + detailsDelta_);
        paInformation->SetVisible(true);
        btSzczegoly->SetCaption("Ukryj");
    }
}

void TfmError::print()
{
    if (!record_)
        return;
    if (printErrorDescription(*record_))
        showInfo("Opis błędu został wydrukowany", Caption());
}

void TfmError::send()
{
    if (!record_)
        return;
    TfmSendingExc dlg;
    if (dlg.execute(*record_))
        bbSend->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------

void showErrorDialog(const VKException::Info& record)
{
    showErrorDialogMsg(record, record.getTitle(), record.getDescription());
}

void showErrorDialogMsg(const VKException::Info& record, const std::string& title, const std::string& details)
{
    try
    {
        CursorMan cursor(ui::crDefault);
        TfmError dlg;
        dlg.showFor(record, title, details);
    }
    catch (...)
    {
        // The caller is already handling an error.
    }
}

void showErrorRecord(const VKException::Info& record, const std::string* title, const std::string* details)
{
    if (title)
        showErrorDialogMsg(record, *title, details ? *details : std::string());
    else
        showErrorDialog(record);
}

}  // namespace mng
