#include "ui/DBLookupComboBox.h"

#include "ui/FieldDataLink.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/DropDownBox.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace ui {

using detail::qs;
using detail::ss;

namespace {
// Follows the list source: any change of its rows reloads the list.
class ListLink : public data::DataLink {
public:
    std::function<void()> changed;
    std::function<void()> gone;
    void activeChanged(bool) override { changed(); }
    void sourceDestroyed(data::DataSource&) override { gone(); }
    void dataSetChanged() override { changed(); }
    void layoutChanged() override { changed(); }
    void dataSetDestroyed(data::DataSet&) override { changed(); }
};

using LookupWidget = detail::DropDownBox;
}  // namespace

struct DBLookupComboBox::Impl {
    LookupWidget* box = nullptr;
    QStandardItemModel model;
    QTreeView* view = nullptr;
    std::vector<core::Variant> keys;
    ListLink listLink;
};

static std::vector<std::string> splitFields(const std::string& s)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s + ";")
    {
        if (c == ';')
        {
            cur = core::Trim(cur);
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        }
        else
            cur += c;
    }
    return out;
}

DBLookupComboBox::DBLookupComboBox(Component* owner, Control* parent)
    : Control(owner), p_(std::make_unique<Impl>()), link_(std::make_unique<FieldDataLink>())
{
    auto* box = new LookupWidget;
    box->setFocusPolicy(Qt::StrongFocus);
    box->setEditable(false);
    p_->box = box;
    p_->view = new QTreeView;
    p_->view->setRootIsDecorated(false);
    p_->view->setUniformRowHeights(true);
    p_->view->setAllColumnsShowFocus(true);
    p_->view->header()->hide();
    box->setModel(&p_->model);
    box->setView(p_->view);
    detail::ControlAccess::setWidget(*this, box);
    impl()->clickFromMouse = false;
    box->onHide = [this] {
        if (OnCloseUp && !impl()->destroying)
            detail::guarded(this, [&] { OnCloseUp(this); });
    };
    box->onChosen = [this](int i) {
        if (!impl()->destroying)
            detail::guarded(this, [&] { chosen(i, true); });
    };
    p_->listLink.changed = [this] { RefreshList(); };
    p_->listLink.gone = [this] {
        listSource_ = nullptr;
        RefreshList();
    };
    link_->OnDataChange = [this] { showKey(); };
    SetBounds(0, 0, 145, 21);
    if (parent)
        SetParent(parent);
}

DBLookupComboBox::~DBLookupComboBox()
{
    if (listSource_)
        listSource_->RemoveLink(&p_->listLink);
    p_->box->setModel(new QStandardItemModel(p_->box));  // the view must not outlive our model
}

data::DataSource* DBLookupComboBox::DataSource() const { return link_->DataSource(); }
void DBLookupComboBox::SetDataSource(data::DataSource* s) { link_->SetDataSource(s); }
const std::string& DBLookupComboBox::DataField() const { return link_->FieldName(); }
void DBLookupComboBox::SetDataField(const std::string& name) { link_->SetFieldName(name); }

void DBLookupComboBox::SetListSource(data::DataSource* s)
{
    if (listSource_)
        listSource_->RemoveLink(&p_->listLink);
    listSource_ = s;
    if (s)
        s->AddLink(&p_->listLink);
    RefreshList();
}

void DBLookupComboBox::SetKeyField(const std::string& f)
{
    keyField_ = f;
    RefreshList();
}

void DBLookupComboBox::SetListField(const std::string& f)
{
    listField_ = f;
    RefreshList();
}

void DBLookupComboBox::SetListFieldIndex(int i)
{
    listFieldIndex_ = i;
    p_->box->setModelColumn(std::max(0, std::min(i, p_->model.columnCount() - 1)));
}

void DBLookupComboBox::RefreshList()
{
    showing_ = true;
    p_->model.clear();
    p_->keys.clear();
    data::DataSet* ds = listSource_ ? listSource_->GetDataSet() : nullptr;
    if (ds && ds->Active() && !keyField_.empty())
    {
        data::Field* keyF = ds->FindField(keyField_);
        std::vector<data::Field*> cols;
        for (const std::string& n : splitFields(listField_.empty() ? keyField_ : listField_))
            if (data::Field* f = ds->FindField(n))
                cols.push_back(f);
        if (keyF && !cols.empty())
        {
            p_->model.setColumnCount(int(cols.size()));
            // The list is read without moving the list source.
            const int n = ds->ViewCount();
            for (int r = 0; r < n; ++r)
            {
                ds->ReadRowAt(r, [&] {
                    QList<QStandardItem*> row;
                    for (data::Field* f : cols)
                        row << new QStandardItem(qs(f->DisplayText()));
                    p_->model.appendRow(row);
                    p_->keys.push_back(keyF->Value());
                });
            }
            for (int c = 0; c < int(cols.size()); ++c)
                p_->view->resizeColumnToContents(c);
        }
    }
    p_->box->setModelColumn(std::max(0, std::min(listFieldIndex_, p_->model.columnCount() - 1)));
    showing_ = false;
    showKey();
}

int DBLookupComboBox::ItemCount() const { return int(p_->keys.size()); }

int DBLookupComboBox::KeyValueInt() const
{
    if (key_.isNull())
        return -1;
    try
    {
        return key_.toInt();
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

static bool sameKey(const core::Variant& a, const core::Variant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    try
    {
        return a.equals(b);
    }
    catch (const std::exception&)
    {
        return a.toString() == b.toString();
    }
}

void DBLookupComboBox::showKey()
{
    if (showing_)
        return;
    if (data::Field* f = link_->GetField())
        key_ = f->Value();
    int found = -1;
    for (int i = 0; i < int(p_->keys.size()); ++i)
        if (sameKey(p_->keys[std::size_t(i)], key_))
        {
            found = i;
            break;
        }
    showing_ = true;
    p_->box->setCurrentIndex(found);
    showing_ = false;
}

void DBLookupComboBox::SetKeyValue(const core::Variant& key)
{
    key_ = key;
    if (link_->GetField())
    {
        if (!link_->Edit())
            return;
        showing_ = true;
        link_->GetField()->SetValue(key);
        showing_ = false;
    }
    showKey();
    if (data::DataSet* ds = listSource_ ? listSource_->GetDataSet() : nullptr; ds && ds->Active() && !key.isNull())
        ds->Locate(keyField_, key);
}

void DBLookupComboBox::chosen(int index, bool byUser)
{
    if (showing_ || index < 0 || index >= int(p_->keys.size()))
        return;
    if (readOnly_ || (link_->GetField() && !link_->Edit()))
    {
        QApplication::beep();
        showKey();
        return;
    }
    SetKeyValue(p_->keys[std::size_t(index)]);
    if (byUser && OnClick)
        OnClick(this);
}

void DBLookupComboBox::SelectItem(int index)
{
    p_->box->setCurrentIndex(index);
    chosen(index, true);
}

std::string DBLookupComboBox::Caption() const { return ss(p_->box->currentText()); }

void DBLookupComboBox::SetReadOnly(bool on) { readOnly_ = on; }
void DBLookupComboBox::SetDropDownRows(int rows) { p_->box->setMaxVisibleItems(rows); }
void DBLookupComboBox::SetDropDownWidth(int width) { p_->view->setMinimumWidth(width); }
void DBLookupComboBox::DropDown() { p_->box->showPopup(); }
void DBLookupComboBox::CloseUp() { p_->box->closeList(); }
bool DBLookupComboBox::ListVisible() const { return p_->view->isVisible(); }

void DBLookupComboBox::doKeyDown(int& key, ShiftState shift)
{
    Control::doKeyDown(key, shift);
    if (key == VK_DELETE && !readOnly_)
    {
        // Delete clears the key and the bound field.
        if (!link_->GetField() || link_->Edit())
        {
            key_ = core::Variant();
            if (data::Field* f = link_->GetField())
            {
                showing_ = true;
                f->Clear();
                showing_ = false;
            }
            showKey();
        }
        key = 0;
    }
}

}  // namespace ui
