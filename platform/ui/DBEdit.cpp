/*
 * Lets an edit and a memo show and change one dataset field. The link's data change runs
 * showField; typing arrives in textChanged, which puts the dataset into edit and marks the link
 * modified, and doExit has the link write the text back through OnUpdateData. The showing_ flag
 * keeps text set by this code from being taken for typing. The edit also tests keys against the
 * field before they go in, and switches between two forms of the text with the focus.
 */
#include "ui/DBEdit.h"

#include "ui/FieldDataLink.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/FieldText.h"

#include "core/Exception.h"
#include "core/Text.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>
#include <algorithm>

namespace ui {

DBEdit::DBEdit(Component* owner, Control* parent) : Edit(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
    link_->OnUpdateData = [this] { writeField(); };
    // Typing is shut off when the control is marked ReadOnlyData or the link cannot modify; the
    // same rule is applied again after a change of source or field.
    link_->OnEditingChange = [this] { SetReadOnly(ReadOnlyData || !link_->CanModify()); };
    showField();
}

void DBEdit::writeField()
{
    // A text that does not convert stops the write, the text selected for typing again.
    if (detail::writeOrSay(*this, *link_->GetField(), Caption()))
        return;
    SelectAll();
    throw data::EAbort();
}

void DBEdit::doKeyPress(char32_t& key)
{
    Edit::doKeyPress(key);  // the window's handler first: it may change the key
    data::Field* f = link_->GetField();
    if (!f || !key || ReadOnly())
        return;
    // The text as it would stand with the key in place of the selection.
    const std::string before = Caption();
    std::u32string after = core::toU32(before);
    // The start is clamped because replace throws when it lies past the end. With "1250", the
    // caret after the 1 and nothing selected, the key 9 gives "19250"; with "25" selected it gives
    // "190".
    const std::size_t start = std::min<std::size_t>(std::size_t(std::max(0, SelStart())), after.size());
    after.replace(start, std::size_t(std::max(0, SelLength())), 1, key);
    if (!detail::fieldTakesKey(*f, key, before, core::fromU32(after)))
        key = 7;  // refused with the beep
}

DBEdit::~DBEdit() = default;

data::DataSource* DBEdit::DataSource() const { return link_->DataSource(); }
void DBEdit::SetDataSource(data::DataSource* s)
{
    link_->SetDataSource(s);
    SetReadOnly(ReadOnlyData || !link_->CanModify());
}
const std::string& DBEdit::DataField() const { return link_->FieldName(); }
void DBEdit::SetDataField(const std::string& name)
{
    link_->SetFieldName(name);
    SetReadOnly(ReadOnlyData || !link_->CanModify());
}
data::Field* DBEdit::Field() const { return link_->GetField(); }

void DBEdit::showField()
{
    showing_ = true;
    data::Field* f = link_->GetField();
    if (!f)
        SetCaption("");
    else
    {
        if (f->DataType() == data::FieldType::ftString || f->DataType() == data::FieldType::ftFixedChar ||
            f->DataType() == data::FieldType::ftWideString)
            SetMaxLength(f->Size());
        // The focused edit holds the form meant for typing, otherwise the formatted one; doEnter
        // and doExit call showField to change between them.
        SetCaption(Focused() ? f->Text() : f->DisplayText());
    }
    SetModified(false);
    showing_ = false;
}

void DBEdit::textChanged()
{
    if (!showing_ && link_->GetField())
    {
        // The user changed the text: the dataset goes into edit, keeping what was typed.
        if (!link_->Editing())
        {
            // Entering edit can bring a data change that shows the old text, so the typed text and
            // the caret are kept here and put back under showing_.
            const std::string typed = Caption();
            const int caret = SelStart();
            if (!link_->Edit())
            {
                QApplication::beep();
                showField();
                return;
            }
            showing_ = true;
            SetCaption(typed);
            SetSelStart(caret);
            showing_ = false;
        }
        link_->SetModified();
    }
    Edit::textChanged();
}

void DBEdit::doEnter()
{
    // A change not yet written stays in the edit; without one the field is shown again in its form
    // for typing.
    if (!link_->Modified() && link_->GetField())
        showField();
    Edit::doEnter();
}

void DBEdit::doExit()
{
    link_->UpdateRecord();
    Edit::doExit();
    // Still modified means the text has not reached the field, so the field's value must not
    // replace it.
    if (!link_->Modified())
        showField();
}

void DBEdit::doKeyDown(int& key, ShiftState shift)
{
    Edit::doKeyDown(key, shift);
    // Esc undoes the change still held in the control.
    if (key == VK_ESCAPE && link_->Modified())
    {
        link_->Reset();
        SelectAll();
        key = 0;
    }
}

DBMemo::DBMemo(Component* owner, Control* parent) : Memo(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
    // The memo hands over its text as it stands, without the conversion message the edit gives.
    link_->OnUpdateData = [this] { link_->GetField()->SetAsString(Caption()); };
    link_->OnEditingChange = [this] { SetReadOnly(!link_->CanModify()); };
}

DBMemo::~DBMemo() = default;
data::DataSource* DBMemo::DataSource() const { return link_->DataSource(); }
void DBMemo::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBMemo::DataField() const { return link_->FieldName(); }
void DBMemo::SetDataField(const std::string& name) { link_->SetFieldName(name); }

void DBMemo::showField()
{
    showing_ = true;
    data::Field* f = link_->GetField();
    SetCaption(f ? f->AsString() : std::string());
    showing_ = false;
}

void DBMemo::textChanged()
{
    if (!showing_ && link_->GetField())
    {
        if (!link_->Editing())
        {
            const std::string typed = Caption();
            if (!link_->Edit())
            {
                QApplication::beep();
                showField();
                return;
            }
            showing_ = true;
            SetCaption(typed);
            showing_ = false;
        }
        link_->SetModified();
    }
    Memo::textChanged();
}

void DBMemo::doExit()
{
    link_->UpdateRecord();
    Memo::doExit();
}

}  // namespace ui
