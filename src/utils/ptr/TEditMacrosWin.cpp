/*
 * A modal window with a scrolling column of edit frames, one per value. The caller first adds the
 * values, then shows the window with confirmed() and afterwards takes the texts back with
 * nextValue(). The read position moves only forward, so one window gives its values back once.
 */
#include "utils/ptr/TEditMacrosWin.h"

#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Types.h"
#include "utils/ptr/TfrmMacroEdit.h"

VELMORA_FORM(TEditMacrosWin);

namespace ptr {

namespace {
constexpr int kRowHeight = 50;
}

TEditMacrosWin::TEditMacrosWin(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(paBottom, "paBottom")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(paMain, "paMain")
        .member(sbMacros, "sbMacros")
        .handler("bbWriteClick", this, &TEditMacrosWin::bbWriteClick)
        .handler("bbCancelClick", this, &TEditMacrosWin::bbCancelClick)
        .handler("sbMacrosResize", this, &TEditMacrosWin::sbMacrosResize);
    ui::LoadForm(*this, velmora_forms::TEditMacrosWin, b);
}

void TEditMacrosWin::addValue(const std::string& value, const std::string& description)
{
    auto* frame = new TfrmMacroEdit(this);
    // Taken before the frame is stored, so it counts from 0: the third frame gets index 2 and top
    // 100.
    const int index = int(frames_.size());
    frames_.push_back(frame);
    frame->SetName("frmMacroEdit" + std::to_string(index));
    frame->setValue(value, description);
    frame->SetLeft(0);
    frame->SetTop(index * kRowHeight);
    frame->SetHeight(kRowHeight);
    frame->PlaceInto(sbMacros, ui::Align::Top);
    ++count_;
    // Adding a frame does not by itself change the scrolled height, so it is set again here: three
    // frames make 150.
    sbMacrosResize(sbMacros);
}

void TEditMacrosWin::sbMacrosResize(ui::Component*)
{
    sbMacros->SetContentSize(sbMacros->ViewportWidth(), count_ * kRowHeight);
}

bool TEditMacrosWin::confirmed() { return ShowModal() == ui::mrOk; }

std::string TEditMacrosWin::nextValue()
{
    // Past the last frame the result is empty, just as for a value edited to nothing; callers must
    // count their own calls.
    if (readPos_ >= int(frames_.size()))
        return {};
    return frames_[std::size_t(readPos_++)]->getValue();
}

void TEditMacrosWin::bbWriteClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TEditMacrosWin::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace ptr
