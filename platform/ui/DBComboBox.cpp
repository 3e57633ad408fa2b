/*
 * A combo box and a label, each bound to one dataset field. The link's data change runs showField,
 * which puts the field's text in the control. In the combo, typing or a choice arrives in
 * userChanged, which moves the dataset into edit and marks the link modified; the text itself is
 * written by OnUpdateData when the link updates the record. The label has no way back to the
 * field.
 */
#include "ui/DBComboBox.h"

#include "ui/FieldDataLink.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/FieldText.h"
#include "ui/detail/QtBridge.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>

namespace ui {

DBComboBox::DBComboBox(Component* owner, Control* parent)
    : ComboBox(owner, parent), link_(std::make_unique<FieldDataLink>())
{
    link_->OnDataChange = [this] { showField(); };
    link_->OnUpdateData = [this] {
        // A text that does not convert stops the write.
        if (!detail::writeOrSay(*this, *link_->GetField(), Caption()))
            throw data::EAbort();
    };
}

DBComboBox::~DBComboBox() = default;
data::DataSource* DBComboBox::DataSource() const { return link_->DataSource(); }
void DBComboBox::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBComboBox::DataField() const { return link_->FieldName(); }
void DBComboBox::SetDataField(const std::string& name) { link_->SetFieldName(name); }

void DBComboBox::SetReadOnly(bool on)
{
    readOnly_ = on;
    // A combo that is not editable has no line edit; then just the flag is kept, and userChanged
    // takes a choice back.
    if (QLineEdit* e = static_cast<QComboBox*>(detail::widgetOf(this))->lineEdit())
        e->setReadOnly(on);
}

void DBComboBox::showField()
{
    showing_ = true;
    data::Field* f = link_->GetField();
    SetCaption(f ? f->Text() : std::string());
    showing_ = false;
}

void DBComboBox::userChanged()
{
    if (readOnly_ && !showing_)
    {
        showField();
        return;
    }
    if (!showing_ && link_->GetField())
    {
        // Saved before Edit, because a data change on entering edit would run showField and
        // replace it with the field's old text.
        const std::string text = Caption();
        if (!link_->Editing())
        {
            if (!link_->Edit())
            {
                QApplication::beep();
                showField();
                return;
            }
            showing_ = true;
            SetCaption(text);
            showing_ = false;
        }
        link_->SetModified();
        // A choice from a fixed list is complete and is written at once; in the other styles the
        // write waits for doExit or a post.
        if (Style() == ComboStyle::DropDownList)
            link_->UpdateRecord();
    }
    ComboBox::userChanged();
}

void DBComboBox::doExit()
{
    // The write comes before the base class, so an exception from it leaves before the exit goes
    // on.
    link_->UpdateRecord();
    ComboBox::doExit();
}

DBText::DBText(Component* owner, Control* parent) : Control(owner), link_(std::make_unique<FieldDataLink>())
{
    auto* l = new QLabel;
    l->setFocusPolicy(Qt::NoFocus);
    l->setTextFormat(Qt::PlainText);
    detail::ControlAccess::setWidget(*this, l);
    impl()->tabStop = false;
    link_->OnDataChange = [this] { showField(); };
    SetBounds(0, 0, 65, 17);
    if (parent)
        SetParent(parent);
}

DBText::~DBText() = default;
data::DataSource* DBText::DataSource() const { return link_->DataSource(); }
void DBText::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBText::DataField() const { return link_->FieldName(); }
void DBText::SetDataField(const std::string& name) { link_->SetFieldName(name); }

std::string DBText::Caption() const
{
    return detail::ss(static_cast<QLabel*>(detail::widgetOf(this))->text());
}

void DBText::showField()
{
    data::Field* f = link_->GetField();
    static_cast<QLabel*>(detail::widgetOf(this))->setText(f ? detail::qs(f->DisplayText()) : QString());
}

}  // namespace ui
