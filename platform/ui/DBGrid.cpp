/*
 * Shows a dataset as a Qt table whose cell texts are read from the dataset on demand. The
 * dataset's notices reach the link, which rebuilds columns, resets the model or moves the current
 * cell; the user's moves, clicks and keys go the other way, from the view's signals and the key
 * handlers to the dataset. Both ways share Impl: its syncing flag keeps one from answering the
 * other, and its layoutGen tells code that has run a handler whether its column still exists.
 * After a change to the column lists, applyColumns must run before the view reads them.
 */
#include "ui/DBGrid.h"

#include "ui/Canvas.h"
#include "ui/MessageBox.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/FieldText.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

using detail::qs;
using detail::ss;

namespace {

// Hears the dataset through the data source. SetDataSource registers it and the grid's destructor
// removes it, so p stays valid for as long as notices can arrive.
class GridLink : public data::DataLink {
public:
    DBGrid::Impl* p = nullptr;
    void activeChanged(bool) override;
    void dataSetChanged() override;
    void recordChanged(data::Field* f) override;
    void stateChanged(data::DataSetState) override;
    void layoutChanged() override;
    void dataSetDestroyed(data::DataSet&) override;
    void sourceDestroyed(data::DataSource&) override;
};

// Holds no rows of its own: counts and texts are asked from the dataset on each call, so a change
// there needs a reset or a dataChanged signal and no copying.
class GridModel : public QAbstractTableModel {
public:
    DBGrid::Impl* p = nullptr;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void reset()
    {
        // A reset makes the view forget its current index, which is why applyColumns and
        // dataSetChanged call syncCurrent afterwards.
        beginResetModel();
        endResetModel();
    }
    void rowChanged(int row)
    {
        // A dataset without a current record gives row -1 here, and nothing is signalled.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
    }
};

// Opens up the view's protected state(), so the key handlers can tell typing in a cell from keys
// meant for the grid.
class GridView : public QTableView {
public:
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

// Paints cells through the grid's canvas and draw events instead of Qt's item drawing, and edits
// them in a plain line edit.
class GridDelegate : public QStyledItemDelegate {
public:
    DBGrid::Impl* p = nullptr;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override;
};

}  // namespace

// The model, delegate and link are members here and the view just points to the first two, so the
// view has to let go of the model before this struct is destroyed.
struct DBGrid::Impl {
    DBGrid* grid = nullptr;
    GridView* view = nullptr;
    GridModel model;
    GridDelegate delegate;
    GridLink link;
    data::DataSource* source = nullptr;
    std::vector<std::unique_ptr<Column>> columns;   // the grid's own columns
    std::vector<std::unique_ptr<Column>> defaults;  // from the fields, when it has none
    // Raw pointers into columns or defaults; they dangle once the list they come from is cleared,
    // until rebuildShown runs.
    std::vector<Column*> shown;                     // visible columns in order
    // Set while this code moves the current cell or the record itself. It stops currentChanged
    // from moving the dataset and syncCurrent from moving the cell again.
    bool syncing = false;
    // Counts rebuilds of the shown columns: a handler run from a click, a key or a paint
    // may rebuild them, and the column it was given is gone then.
    unsigned layoutGen = 0;
    // The row being painted, -1 outside painting.
    int drawingRow = -1;
    Canvas canvas;
    bool readOnly = false;
    QPointer<QLineEdit> editor;  // the cell's editor while one is open

    // Null stands for no source, no dataset and a closed dataset alike, so one null test in the
    // callers covers all three.
    data::DataSet* dataSet() const
    {
        data::DataSet* ds = source ? source->GetDataSet() : nullptr;
        return ds && ds->Active() ? ds : nullptr;
    }
    // One column of the grid's own is enough to put all the default ones out of use.
    std::vector<std::unique_ptr<Column>>& list() { return columns.empty() ? defaults : columns; }
    // The shown column of a model index, null for an index the model no longer has.
    Column* shownAt(const QModelIndex& i) const
    {
        if (!i.isValid() || i.column() < 0 || i.column() >= int(shown.size()))
            return nullptr;
        return shown[std::size_t(i.column())];
    }
    void rebuildDefaults()
    {
        // Clearing the defaults leaves shown pointing at freed columns, so callers go straight on
        // to applyColumns.
        ++layoutGen;
        defaults.clear();
        data::DataSet* ds = dataSet();
        if (!ds || !columns.empty())
            return;
        for (data::Field* f : ds->FieldList())
        {
            if (!f->Visible())
                continue;
            auto c = std::make_unique<Column>();
            c->FieldName = f->FieldName();
            c->grid_ = grid;
            c->ID = int(defaults.size());
            defaults.push_back(std::move(c));
        }
    }
    void rebuildShown()
    {
        ++layoutGen;
        shown.clear();
        for (auto& c : list())
            if (c->Visible)
                shown.push_back(c.get());
    }
    int widthOf(const Column& c) const
    {
        // A width of 0 or more is taken as it is; a negative one is worked out from the title and
        // the field. With characters 7 pixels wide on average, a display width of 60 is cut to 40
        // and gives 286; a width of 2 is raised to 4 and gives 34, so a title 50 pixels wide wins
        // with 58.
        if (c.Width >= 0)
            return c.Width;
        const QFontMetrics fm(view->font());
        int chars = 10;
        if (data::Field* f = c.Field())
            chars = std::clamp(f->DisplayWidth(), 4, 40);
        const int title = fm.horizontalAdvance(qs(c.Title())) + 8;
        return std::max(title, chars * fm.averageCharWidth() + 6);
    }
    void applyColumns()
    {
        // The order matters: the reset makes the view ask for the new column count, widths can be
        // set once those sections exist, and the current cell lost in the reset is put back last.
        rebuildShown();
        model.reset();
        for (int i = 0; i < int(shown.size()); ++i)
            view->setColumnWidth(i, widthOf(*shown[std::size_t(i)]));
        syncCurrent();
    }
    void syncCurrent()
    {
        data::DataSet* ds = dataSet();
        if (!ds || syncing)
            return;
        // RecNo counts from 1 and view rows from 0: record 5 is row 4, and a RecNo of 0 gives -1
        // and leaves the view alone.
        const int row = ds->RecNo() - 1;
        if (row < 0 || row >= model.rowCount())
            return;
        syncing = true;
        // The column is kept while the row follows the dataset; without a current cell the column
        // is -1 and becomes 0.
        const int col = std::max(0, view->currentIndex().column());
        view->setCurrentIndex(model.index(row, col));
        view->scrollTo(model.index(row, col));
        syncing = false;
    }
};

// --- link -----------------------------------------------------------------------------

void GridLink::activeChanged(bool)
{
    p->rebuildDefaults();
    p->applyColumns();
}
void GridLink::dataSetChanged()
{
    // The rows may all be different but the columns are the same, so they are not rebuilt and keep
    // their widths.
    p->model.reset();
    p->syncCurrent();
}
void GridLink::recordChanged(data::Field* f)
{
    data::DataSet* ds = p->dataSet();
    if (!ds)
        return;
    // With a field, one value of the current record changed and its row is enough. Without one,
    // the current record itself may be another, so the cell is moved and everything is redrawn.
    if (f)
        p->model.rowChanged(ds->RecNo() - 1);
    else
    {
        p->syncCurrent();
        p->view->viewport()->update();
    }
}
void GridLink::stateChanged(data::DataSetState)
{
    p->view->viewport()->update();
}
void GridLink::layoutChanged()
{
    p->rebuildDefaults();
    p->applyColumns();
}
void GridLink::dataSetDestroyed(data::DataSet&)
{
    // Raising the count tells a paint or handler still running that its column is gone. The lists
    // are emptied before the reset, so the view finds no columns when it asks again.
    ++p->layoutGen;
    p->defaults.clear();
    p->shown.clear();
    p->model.reset();
}
void GridLink::sourceDestroyed(data::DataSource&)
{
    // Cleared first: dataSet() then returns null during the reset, and neither the destructor nor
    // SetDataSource calls RemoveLink on a source that is gone.
    p->source = nullptr;
    ++p->layoutGen;
    p->defaults.clear();
    p->shown.clear();
    p->model.reset();
}

// --- model ----------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    if (parent.isValid())
        return 0;
    data::DataSet* ds = p->dataSet();
    return ds ? ds->ViewCount() : 0;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(p->shown.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // Colours and alignment are not offered through roles, since the delegate settles them when it
    // paints.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !p->shownAt(index))
        return {};
    return qs(p->grid->CellText(index.row(), index.column()));
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= int(p->shown.size()))
        return {};
    const Column& c = *p->shown[std::size_t(section)];
    if (role == Qt::DisplayRole)
        return qs(c.Title());
    if (role == Qt::TextAlignmentRole)
        return int((c.TitleAlignment == Alignment::Right    ? Qt::AlignRight
                    : c.TitleAlignment == Alignment::Center ? Qt::AlignHCenter
                                                            : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    const Column* col = p->shownAt(index);
    if (!col)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The grid, the column, the field and the dataset must all allow editing. Check box columns
    // are left out because ToggleCheck changes them without an editor. The key filter in
    // doKeyPress relies on the same answer.
    if (!(p->grid->Options() & dgEditing) || p->readOnly)
        return f;
    const Column& c = *col;
    data::Field* fld = c.Field();
    data::DataSet* ds = p->dataSet();
    if (!c.ReadOnly && !c.CheckBox && fld && !fld->ReadOnly() && !fld->Calculated() && ds && ds->CanModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    // The view asks when it reaches the last row it knows; a dataset fetching on demand
    // then brings the next packet.
    return !parent.isValid() && p->dataSet() != nullptr;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    data::DataSet* ds = p->dataSet();
    if (parent.isValid() || !ds)
        return;
    const int before = ds->ViewCount();
    if (!ds->FetchMoreRows())
        return;
    const int after = ds->ViewCount();
    if (after > before)
    {
        // The range is inclusive: growing from 200 to 300 rows announces rows 200 to 299.
        beginInsertRows({}, before, after - 1);
        endInsertRows();
    }
}

// --- delegate -------------------------------------------------------------------------

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    DBGrid* g = p->grid;
    data::DataSet* ds = p->dataSet();
    Column* shownCol = p->shownAt(index);
    // The view may still ask for a row or column that the dataset or the grid has dropped; such a
    // cell is left unpainted.
    if (!ds || !shownCol || index.row() >= ds->ViewCount())
        return;
    Column& col = *shownCol;
    // Default drawing can run an OnGetCellText handler that rebuilds the columns. If the count has
    // moved by then, col is gone and OnDrawColumnCell is skipped.
    const unsigned gen = p->layoutGen;
    GridDrawState state = 0;
    const bool current = index.row() == ds->RecNo() - 1;
    const bool rowSelect = g->Options() & dgRowSelect;
    const bool hasFocus = p->view->hasFocus() || (g->Options() & dgAlwaysShowSelection);
    // With row selection the whole current row is marked, otherwise just the cell in the current
    // column. The focus mark goes to that one cell in both cases, and not without the keyboard
    // focus.
    if (current && (rowSelect || index.column() == p->view->currentIndex().column()))
    {
        state |= gdSelected;
        if (rowSelect)
            state |= gdRowSelected;
        if (p->view->hasFocus() && index.column() == p->view->currentIndex().column())
            state |= gdFocused;
    }
    Canvas& cv = p->canvas;
    // The grid has one canvas, lent to the cell being painted. It is taken back at the end,
    // because the painter cannot be used after this call.
    detail::retarget(cv, painter, option.rect);
    cv.Font = detail::fromQFont(p->view->font(), col.FontColor == clDefault ? clWindowText : col.FontColor);
    cv.Brush.Style = BrushStyle::Solid;
    cv.Brush.Color = col.Color == clDefault ? clWindow : col.Color;
    // The highlight replaces the column's own colours before any drawing, so a draw handler starts
    // with the colours the cell should have.
    if ((state & gdSelected) && hasFocus)
    {
        cv.Brush.Color = clHighlight;
        cv.Font.Color = clHighlightText;
    }
    const Rect r = detail::fromQRect(option.rect);
    p->drawingRow = index.row();
    painter->save();
    painter->setClipRect(option.rect);
    detail::guarded(g, [&] {
        // Inside the callback the fields give the values of the painted row, while the current
        // record may be another; drawing that reads fields has to stay within it.
        ds->ReadRowAt(index.row(), [&] {
            if (g->DefaultDrawing)
                g->DefaultDrawColumnCell(r, index.column(), col, state);
            if (g->OnDrawColumnCell && gen == p->layoutGen)
                g->OnDrawColumnCell(g, r, index.column(), col, state);
        });
    });
    painter->restore();
    p->drawingRow = -1;
    detail::retarget(cv, nullptr, QRect());
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    // A QPointer turns null by itself when Qt deletes the editor, so doKeyPress can test it later.
    p->editor = e;
    if (Column* c = p->shownAt(index))
        if (data::Field* f = c->Field())
            if (f->DataType() == data::FieldType::ftString || f->DataType() == data::FieldType::ftFixedChar)
                e->setMaxLength(f->Size());
    return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    Column* c = p->shownAt(index);
    if (!c)
        return;
    data::Field* f = c->Field();
    // The editor starts from Text and not the formatted DisplayText; setModelData compares with
    // the same form to see whether anything changed.
    static_cast<QLineEdit*>(editor)->setText(f ? qs(f->Text()) : QString());
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    data::DataSet* ds = p->dataSet();
    Column* c = p->shownAt(index);
    if (!ds || !c)
        return;
    data::Field* f = c->Field();
    const std::string text = ss(static_cast<QLineEdit*>(editor)->text());
    // An editor closed without a change must not put the dataset into edit.
    if (!f || text == f->Text())
        return;
    // A text that does not convert is said plainly, naming the column; the field keeps its value.
    std::string problem;
    detail::guarded(p->grid, [&] {
        // A record already in edit or insert just takes the new value. Nothing is posted here; the
        // record stays pending until the user leaves the row or something else posts it.
        if (ds->State() == data::DataSetState::dsBrowse)
            ds->Edit();
        problem = detail::writeClerkText(*f, text);
    });
    if (!problem.empty())
        detail::sayFieldProblem(c->Title(), problem);
}

// --- column ---------------------------------------------------------------------------

int Column::Index() const
{
    // The position counts hidden columns too, so it can differ from the view's column: with A, a
    // hidden B, and C, the Index of C is 2 while it stands in view column 1.
    if (!grid_)
        return -1;
    auto& l = grid_->p_->list();
    for (int i = 0; i < int(l.size()); ++i)
        if (l[std::size_t(i)].get() == this)
            return i;
    return -1;
}

// Looked up by name on each call, so that no field pointer is kept past a close or a change of
// dataset. Callers must expect null.
data::Field* Column::Field() const
{
    data::DataSet* ds = grid_ ? grid_->p_->dataSet() : nullptr;
    return ds ? ds->FindField(FieldName) : nullptr;
}

std::string Column::Title() const
{
    // The grid's own caption wins, then the field's label; the bare field name remains for a
    // closed dataset or an unknown field.
    if (!TitleCaption.empty())
        return TitleCaption;
    if (data::Field* f = Field())
        return f->DisplayLabel();
    return FieldName;
}

Alignment Column::EffectiveAlignment() const
{
    // An alignment set on the column wins over the field's; without a field the text goes left.
    if (AlignmentSet)
        return ColumnAlignment;
    if (data::Field* f = Field())
    {
        switch (f->GetAlignment())
        {
        case data::Alignment::taRightJustify: return Alignment::Right;
        case data::Alignment::taCenter: return Alignment::Center;
        default: return Alignment::Left;
        }
    }
    return Alignment::Left;
}

// --- grid -----------------------------------------------------------------------------

DBGrid::DBGrid(Component* owner, Control* parent)
    : Control(owner), p_(std::make_unique<Impl>()),
      options_(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
               dgCancelOnExit)
{
    // The back pointers come before setModel, because the view asks the model for its rows and
    // columns as soon as it is attached.
    p_->grid = this;
    p_->model.p = p_.get();
    p_->delegate.p = p_.get();
    p_->link.p = p_.get();
    auto* v = new GridView;
    p_->view = v;
    v->setFocusPolicy(Qt::StrongFocus);
    v->setModel(&p_->model);
    v->setItemDelegate(&p_->delegate);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    // Tab does not walk from cell to cell but is left to move the focus between controls.
    v->setTabKeyNavigation(false);
    v->setWordWrap(false);
    v->setCornerButtonEnabled(false);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights: the view never measures a million rows.
    QHeaderView* vh = v->verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setDefaultSectionSize(QFontMetrics(v->font()).height() + 4);
    vh->setMinimumSectionSize(1);
    vh->hide();
    QHeaderView* hh = v->horizontalHeader();
    hh->setSectionsClickable(true);
    hh->setHighlightSections(false);
    hh->setStretchLastSection(false);
    detail::ControlAccess::setWidget(*this, v);
    impl()->clickFromMouse = false;

    QObject::connect(v->selectionModel(), &QItemSelectionModel::currentChanged, v,
                     [this](const QModelIndex& cur, const QModelIndex& prev) {
                         // A move made by this code, not by the user, ends here, so it neither
                         // moves the dataset nor fires OnColEnter.
                         if (p_->syncing || impl()->destroying || !cur.isValid())
                             return;
                         data::DataSet* ds = p_->dataSet();
                         if (ds && cur.row() != ds->RecNo() - 1)
                         {
                             p_->syncing = true;
                             // Moving to another row posts a pending edit; a refused post
                             // keeps the grid on the row being edited.
                             const bool moved = detail::guarded(this, [&] { ds->SetRecNo(cur.row() + 1); });
                             // Cleared before syncCurrent, which returns at once while the flag is
                             // set and would leave the view on the wrong row.
                             p_->syncing = false;
                             if (!moved)
                                 p_->syncCurrent();
                         }
                         // Comes after the record has moved, so the handler finds the dataset on
                         // the row where the column was entered.
                         if (cur.column() != prev.column() && OnColEnter)
                             detail::guarded(this, [&] { OnColEnter(this); });
                     });
    QObject::connect(hh, &QHeaderView::sectionClicked, v, [this](int section) {
        if (!impl()->destroying)
            detail::guarded(this, [&] { ClickTitle(section); });
    });
    QObject::connect(hh, &QHeaderView::sectionResized, v, [this](int section, int, int size) {
        // Keeps a dragged width in the column, so that the next applyColumns sets it again instead
        // of working one out.
        if (section < int(p_->shown.size()))
            p_->shown[std::size_t(section)]->Width = size;
    });
    QObject::connect(v, &QTableView::clicked, v, [this](const QModelIndex& i) {
        // Copied out because the index can be outdated after ToggleCheck, whose post may reset the
        // model.
        const int col = i.column();
        if (!p_->shownAt(i) || impl()->destroying)
            return;
        if (p_->shown[std::size_t(col)]->CheckBox)
            detail::guarded(this, [&] { ToggleCheck(col); });
        // The tick's post may have run a handler that rebuilt the columns: the click goes
        // to the column now standing where the mouse was.
        if (OnCellClick && col < int(p_->shown.size()) && !impl()->destroying)
            detail::guarded(this, [&] { OnCellClick(this, *p_->shown[std::size_t(col)]); });
    });
    SetBounds(0, 0, 320, 120);
    if (parent)
        SetParent(parent);
}

DBGrid::~DBGrid()
{
    // The link is a member of Impl and must leave the source first, or the source would go on
    // notifying a destroyed object.
    if (p_->source)
        p_->source->RemoveLink(&p_->link);
    // Impl, with the model in it, is destroyed before the Control base, so the view is detached
    // while the model still exists.
    p_->view->setModel(nullptr);
}

data::DataSource* DBGrid::DataSource() const { return p_->source; }

void DBGrid::SetDataSource(data::DataSource* s)
{
    // The old source is left before the new one is joined; setting the same source again therefore
    // does not register the link twice. A null source ends with no default columns.
    if (p_->source)
        p_->source->RemoveLink(&p_->link);
    p_->source = s;
    if (s)
        s->AddLink(&p_->link);
    p_->rebuildDefaults();
    p_->applyColumns();
}

data::DataSet* DBGrid::DataSet() const { return p_->dataSet(); }

// The first column added replaces the defaults: a grid showing five fields on its own has one
// column after the first call. The reference stays good when more are added or moved, since the
// list holds pointers, and ends with ClearColumns.
Column& DBGrid::AddColumn(const std::string& fieldName, const std::string& title, int width)
{
    auto c = std::make_unique<Column>();
    c->FieldName = fieldName;
    c->TitleCaption = title;
    c->Width = width;
    c->grid_ = this;
    // The ID is the number of columns at the time of adding and stays with the column when
    // MoveColumn changes its Index.
    c->ID = int(p_->columns.size());
    Column& ref = *c;
    p_->columns.push_back(std::move(c));
    p_->defaults.clear();
    p_->applyColumns();
    return ref;
}

int DBGrid::ColumnCount() const { return int(p_->list().size()); }
// Counts hidden columns too, unlike the indexes of the click and cell methods; an index out of
// range throws std::out_of_range.
Column& DBGrid::Columns(int i) { return *p_->list().at(std::size_t(i)); }

Column* DBGrid::FindColumn(const std::string& fieldName)
{
    for (auto& c : p_->list())
        if (core::SameText(c->FieldName, fieldName))
            return c.get();
    return nullptr;
}

// Ends references to the grid's own columns; the grid then shows the visible fields of the dataset
// again.
void DBGrid::ClearColumns()
{
    p_->columns.clear();
    p_->rebuildDefaults();
    p_->applyColumns();
}

// To be called after changing a column's Visible or Width directly, since nothing watches those
// members.
void DBGrid::ColumnsChanged() { p_->applyColumns(); }

void DBGrid::MoveColumn(int from, int to)
{
    auto& l = p_->list();
    if (from < 0 || from >= int(l.size()) || to < 0 || to >= int(l.size()))
        return;
    // The target is the place in the finished list: moving 0 to 2 in A, B, C, D gives B, C, A, D.
    // Hidden columns count as places.
    auto c = std::move(l[std::size_t(from)]);
    l.erase(l.begin() + from);
    l.insert(l.begin() + to, std::move(c));
    p_->applyColumns();
}

void DBGrid::SetOptions(GridOptions o)
{
    options_ = o;
    GridView* v = p_->view;
    v->horizontalHeader()->setVisible(o & dgTitles);
    v->setSelectionBehavior(o & dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Qt has one switch for the cell lines, so either of the two options turns on both directions.
    v->setShowGrid((o & dgColLines) || (o & dgRowLines));
    v->horizontalHeader()->setSectionResizeMode((o & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Selecting whole rows rules out opening an editor by key or mouse, even with dgEditing set.
    v->setEditTriggers((o & dgEditing) && !(o & dgRowSelect)
                           ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
    v->viewport()->update();
}

bool DBGrid::ReadOnly() const { return p_->readOnly; }
// No refresh is needed: flags, ToggleCheck and doKeyDown read the value each time they run.
void DBGrid::SetReadOnly(bool on) { p_->readOnly = on; }

void DBGrid::DefaultDrawColumnCell(const Rect& rect, int, Column& column, GridDrawState)
{
    // Expects the canvas to be aimed at the cell and the field to be reading the painted row, as
    // the delegate's paint arranges.
    Canvas& cv = p_->canvas;
    data::Field* f = column.Field();
    if (column.CheckBox)
    {
        cv.FillRect(rect);
        QPainter* painter = cv.impl()->painter;
        if (!painter)
            return;
        QStyleOptionButton opt;
        // The box is at most 13 pixels and leaves a pixel above and below in low rows. In a cell
        // 40 wide and 19 high it is 13 pixels, 13 from the left and 3 from the top.
        const int s = std::min(13, rect.Height() - 2);
        opt.rect = QRect(rect.Left + (rect.Width() - s) / 2, rect.Top + (rect.Height() - s) / 2, s, s);
        const bool on = f && core::SameText(core::TrimRight(f->AsString()), core::TrimRight(column.ValueChecked));
        opt.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        p_->view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, p_->view);
        return;
    }
    std::string text = f ? f->DisplayText() : std::string();
    if (OnGetCellText)
    {
        const unsigned gen = p_->layoutGen;
        OnGetCellText(this, column, text);
        if (gen != p_->layoutGen)
            return;  // the handler rebuilt the columns: this one is gone
    }
    int x = rect.Left + 2;
    const Alignment a = column.EffectiveAlignment();
    // In a cell from 100 to 180, a text 30 pixels wide starts at 102 aligned left, at 147 aligned
    // right and at 125 centred.
    if (a != Alignment::Left)
    {
        const int w = cv.TextWidth(text);
        x = a == Alignment::Right ? rect.Right - w - 3 : rect.Left + (rect.Width() - w) / 2;
    }
    cv.TextRect(rect, x, rect.Top + 2, text);
}

Canvas& DBGrid::GetCanvas() { return p_->canvas; }
int DBGrid::DrawingRow() const { return p_->drawingRow; }

void DBGrid::ClickTitle(int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= int(p_->shown.size()))
        return;
    Column& c = *p_->shown[std::size_t(columnIndex)];
    // A handler takes the place of the default sorting and does not run in addition to it.
    if (OnTitleClick)
    {
        OnTitleClick(this, c);
        return;
    }
    data::DataSet* ds = p_->dataSet();
    data::Field* f = c.Field();
    // Sorting is offered for fields of kind fkData alone; a click on another column's title does
    // nothing.
    if (ds && f && f->Kind() == data::FieldKind::fkData)
    {
        // Comes before the new order is set, so that the rows are not rearranged around a record
        // still in edit.
        ds->CheckBrowseMode();
        ds->SetIndexFieldNames(c.FieldName);
    }
}

// Gives 0 also when there is no current cell, so callers still compare it with the number of shown
// columns.
int DBGrid::SelectedIndex() const { return std::max(0, p_->view->currentIndex().column()); }

void DBGrid::SetSelectedIndex(int columnIndex)
{
    // The row stays the dataset's current one.
    data::DataSet* ds = p_->dataSet();
    const int row = ds ? ds->RecNo() - 1 : p_->view->currentIndex().row();
    if (row < 0)
        return;
    // With the flag set the move stays inside the view: the record does not change and OnColEnter
    // does not fire.
    p_->syncing = true;
    p_->view->setCurrentIndex(p_->model.index(row, columnIndex));
    p_->syncing = false;
}

data::Field* DBGrid::SelectedField() const
{
    const int c = SelectedIndex();
    return c < int(p_->shown.size()) ? p_->shown[std::size_t(c)]->Field() : nullptr;
}

int DBGrid::RowCount() const { return p_->model.rowCount(); }

int DBGrid::VisibleRowCount() const
{
    const int h = p_->view->verticalHeader()->defaultSectionSize();
    // Counts whole rows: a viewport 200 pixels high with rows of 19 gives 10.
    return h > 0 ? p_->view->viewport()->height() / h : 0;
}

// The row at the upper edge of the viewport, -1 when no row is there.
int DBGrid::TopRow() const { return p_->view->rowAt(0); }

std::string DBGrid::CellText(int row, int columnIndex) const
{
    data::DataSet* ds = p_->dataSet();
    if (!ds || columnIndex < 0 || columnIndex >= int(p_->shown.size()))
        return {};
    Column& c = *p_->shown[std::size_t(columnIndex)];
    data::Field* f = c.Field();
    std::string out;
    // Reads the given row without needing it to be the current one. The handler may replace the
    // text, and for a column without a field it starts from an empty one.
    ds->ReadRowAt(row, [&] {
        if (f)
            out = f->DisplayText();
        if (OnGetCellText)
            OnGetCellText(const_cast<DBGrid*>(this), c, out);
    });
    return out;
}

void DBGrid::ToggleCheck(int columnIndex)
{
    // Works on the current record. For a mouse click that is the clicked row, because
    // currentChanged has moved the dataset before the view reports the click.
    data::DataSet* ds = p_->dataSet();
    if (!ds || columnIndex < 0 || columnIndex >= int(p_->shown.size()) || p_->readOnly)
        return;
    Column& c = *p_->shown[std::size_t(columnIndex)];
    data::Field* f = c.Field();
    if (!c.CheckBox || c.ReadOnly || !f || f->ReadOnly() || !ds->CanModify())
        return;
    // With "T" and "N" as the two values, a field holding "T " becomes "N", and one holding
    // anything other than "T" becomes "T".
    const bool on = core::SameText(core::TrimRight(f->AsString()), core::TrimRight(c.ValueChecked));
    if (ds->State() == data::DataSetState::dsBrowse)
        ds->Edit();
    f->SetAsString(on ? c.ValueUnchecked : c.ValueChecked);
    // The tick is stored at once, and changes already pending in the same record are posted with
    // it.
    ds->Post();
}

void DBGrid::EditCell()
{
    p_->view->edit(p_->view->currentIndex());
}

void DBGrid::ScrollToCurrent() { p_->syncCurrent(); }

void DBGrid::doKeyPress(char32_t& key)
{
    Control::doKeyPress(key);  // the window's handler first: it may change the key
    if (!key)
        return;
    // A key that edits the current cell is one its field's kind takes.
    const QModelIndex cur = p_->view->currentIndex();
    Column* c = p_->shownAt(cur);
    data::Field* f = c ? c->Field() : nullptr;
    // Keys on a cell that cannot be edited pass unchecked, since they are for moving about or for
    // the grid's own commands.
    if (!f || !(p_->model.flags(cur) & Qt::ItemIsEditable))
        return;
    const char32_t k[1] = {key};
    QString before, after;
    if (p_->view->editing() && p_->editor)
    {
        QLineEdit* e = p_->editor;
        before = after = e->text();
        const bool sel = e->hasSelectedText();
        // With "125" in the editor and the caret after the 1, the key 9 is tested as "1925"; with
        // the 2 selected it is tested as "195".
        after.replace(sel ? e->selectionStart() : e->cursorPosition(), sel ? e->selectionLength() : 0,
                      QString::fromUcs4(k, 1));
    }
    else
    {
        before = qs(f->Text());
        after = QString::fromUcs4(k, 1);  // the key opens the editor with the text replaced
    }
    if (!detail::fieldTakesKey(*f, key, ss(before), ss(after)))
        key = 7;  // refused with the beep
}

void DBGrid::doKeyDown(int& key, ShiftState shift)
{
    Control::doKeyDown(key, shift);
    data::DataSet* ds = p_->dataSet();
    // A key set to 0 by the window's handler has been dealt with and does nothing more here.
    if (!ds || !key)
        return;
    // Keys used below are set to 0 so that they are not handled a second time. Return and Escape
    // are left alone while a cell editor is open, as they belong to the editor then.
    const int col = SelectedIndex();
    if (key == VK_SPACE && !shift && col < int(p_->shown.size()) && p_->shown[std::size_t(col)]->CheckBox)
    {
        ToggleCheck(col);
        key = 0;
    }
    else if (key == VK_RETURN && !shift && !p_->view->editing())
    {
        // Enter goes to the next row.
        ds->Next();
        key = 0;
    }
    else if (key == VK_DELETE && shift == ssCtrl && (options_ & dgEditing) && !p_->readOnly && ds->CanModify())
    {
        // Without dgConfirmDelete the question is not asked. The key counts as used even when the
        // user says no.
        if (!(options_ & dgConfirmDelete) ||
            MessageBox("Usunąć zapis?", "Potwierdzenie", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            ds->Delete();
        key = 0;
    }
    else if (key == VK_ESCAPE && ds->State() != data::DataSetState::dsBrowse &&
             !p_->view->editing())
    {
        // Drops the changes to the whole record, not just to the current cell; in browse state
        // Escape is passed on instead.
        ds->Cancel();
        key = 0;
    }
}

}  // namespace ui
