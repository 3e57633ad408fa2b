#include "ui/DBEdit.h"

#include "ui/FieldDataLink.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/detail/ControlImpl.h"

#include "core/Exception.h"
#include "core/Text.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>
#include <cctype>

namespace ui {

DBEdit::DBEdit(Component* owner, Control* parent) : Edit(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
    link_->OnUpdateData = [this] { writeField(); };
    link_->OnEditingChange = [this] { SetReadOnly(ReadOnlyData || !link_->CanModify()); };
    showField();
}

namespace {

bool dateField(const data::Field& f)
{
    const data::FieldType t = f.DataType();
    return t == data::FieldType::ftDate || t == data::FieldType::ftDateTime || t == data::FieldType::ftTimeStamp;
}

// Decimals a money field holds: a typed amount with more is refused, not rounded.
int moneyDecimals(const data::Field& f)
{
    switch (f.DataType())
    {
    case data::FieldType::ftCurrency: return 2;
    case data::FieldType::ftBCD:
    case data::FieldType::ftFMTBcd: return f.Size() > 0 ? f.Size() : -1;  // 0: a scale not known
    default: return -1;
    }
}

int typedDecimals(const std::string& text)
{
    const std::size_t sep = text.find_last_of(",.");
    if (sep == std::string::npos)
        return 0;
    int n = 0;
    for (std::size_t i = sep + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        ++n;
    return n;
}

}  // namespace

void DBEdit::writeField()
{
    data::Field* f = link_->GetField();
    const std::string text = core::Trim(Caption());
    std::string problem;
    if (const int places = moneyDecimals(*f); places >= 0 && typedDecimals(text) > places)
        problem = "„" + text + "” nie jest poprawną kwotą: kwota ma najwyżej " + std::to_string(places) +
                  (places == 1 ? " miejsce" : " miejsca") + " po przecinku.";
    else
        try
        {
            f->SetText(Caption());
            return;
        }
        catch (const core::EConvertError&)
        {
            if (!dateField(*f))
                throw;
            problem = "„" + text + "” nie jest poprawną datą. Datę podaje się jako dd.mm.rrrr albo rrrr-mm-dd.";
        }
    // A plain message naming the field; the focus goes back to it and the write stops.
    std::string name = CaptionOfLabelFor(*this);
    if (name.empty())
        name = f->DisplayLabel();
    MessageBox("Pole „" + name + "”: " + problem, "Uwaga", MB_OK | MB_ICONWARNING);
    SetFocus();
    SelectAll();
    throw data::EAbort();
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
    if (!link_->Modified() && link_->GetField())
        showField();
    Edit::doEnter();
}

void DBEdit::doExit()
{
    link_->UpdateRecord();
    Edit::doExit();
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
