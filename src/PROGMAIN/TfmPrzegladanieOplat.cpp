/*
 * Shows the fee register one day at a time. Activation fills the year combo and builds the tree of
 * months and days; a change of year rebuilds only the tree. Choosing a day node runs two queries
 * in turn on one StreamDB, lista_, first for the count and total of the captions and then for the
 * rows of the grid. dsLista links that data set to the controls, so it is detached before lista_
 * is closed for another day. Closing the window stores its geometry in the settings file.
 */
#include "TfmPrzegladanieOplat.h"

#include "T_fmBaseZest.h"
#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Locale.h"
#include "core/IniFile.h"
#include "core/NumberFormat.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "ui/Canvas.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/TreeView.h"
#include "utils/Varia.h"

#include <cmath>

VELMORA_FORM(TfmPrzegladanieOplat);

namespace {
const char* kPrzegladanieSection = "FRMSETTINGS";
const char* kPrzegladanieKey = "FRM_DAWVM";
// One stripe flag for every grid of the program, as the rows are drawn.
bool stripe = false;
}  // namespace

TfmPrzegladanieOplat::TfmPrzegladanieOplat(ui::Component* owner)
    : T_FEDITONE(owner), dsLista("dsLista")
{
    ui::FormBinder b;
    b.member(cbRok, "cbRok")
        .member(olnListyPlac, "olnListyPlac")
        .member(PopupMenu1, "PopupMenu1")
        .member(popmRozwin, "popmRozwin")
        .member(popmZwin, "popmZwin")
        .member(lbTytul, "lbTytul")
        .member(dgrDane, "dgrDane")
        .member(lbPodsumowanie, "lbPodsumowanie")
        .source("dsLista", &dsLista)
        .handler("FormShow", this, &TfmPrzegladanieOplat::FormShow)
        .handler("FormActivate", this, &TfmPrzegladanieOplat::FormActivate)
        .handler("FormKeyPress", this, &TfmPrzegladanieOplat::FormKeyPress)
        .handler("cbRokChange", this, &TfmPrzegladanieOplat::cbRokChange)
        .handler("popmRozwinClick", this, &TfmPrzegladanieOplat::popmRozwinClick)
        .handler("popmZwinClick", this, &TfmPrzegladanieOplat::popmZwinClick)
        .handler("dgrDaneTitleClick", this, &TfmPrzegladanieOplat::dgrDaneTitleClick)
        .handler("dgrDaneDrawColumnCell", this, &TfmPrzegladanieOplat::dgrDaneDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::TfmPrzegladanieOplat, b);
    // A day is shown as soon as it is chosen, by mouse or by keys.
    olnListyPlac->OnChange = [this](ui::Component* sender) { olnListyPlacClick(sender); };
    setViewOnly(true);
}

// The OnChange lambda holds this, so it is dropped before the members go. The data source is
// detached while lista_ still owns its data set.
TfmPrzegladanieOplat::~TfmPrzegladanieOplat()
{
    olnListyPlac->OnChange = nullptr;
    dsLista.SetDataSet(nullptr);
}

void TfmPrzegladanieOplat::FormShow(ui::Component*)
{
    storedGeometry_ = core::IniFile(T_fmBaseZest::settingsFile()).readString(kPrzegladanieSection, kPrzegladanieKey, "0,0,0,0");
}

// Runs at each activation, so years added to the register meanwhile appear. Rows without a date
// give a null year and are left out. The descending order puts the newest year at index 0, which
// is then selected.
void TfmPrzegladanieOplat::FormActivate(ui::Component*)
{
    cbRok->ClearItems();
    mng::QueryDB q;
    q.openSQL("SELECT DISTINCT EXTRACT(YEAR FROM DATA) ROK FROM VM_REJESTR ORDER BY 1 DESC");
    for (; !q.isEof(); q.next())
        if (!q.fieldByName("ROK").IsNull())
            cbRok->AddItem(std::to_string(q.fieldByName("ROK").AsInteger()));
    q.close();
    if (!cbRok->Items().empty())
        cbRok->SetItemIndex(0);
    fillTree();
    lastLp_ = 0;
}

void TfmPrzegladanieOplat::cbRokChange(ui::Component*) { fillTree(); }

// Rebuilds the whole tree for the selected year; with no year selected it stays empty. Each node
// carries a number that tells its kind: a month holds its negated number, so March is -3, and a
// day holds its whole date value, which isDayNode() recognises.
void TfmPrzegladanieOplat::fillTree()
{
    olnListyPlac->BeginUpdate();
    olnListyPlac->Clear();
    ui::TreeNode current, previous;
    if (cbRok->ItemIndex() >= 0) {
        mng::QueryDB q;
        q.setSQL("SELECT DISTINCT DATA, EXTRACT(MONTH FROM DATA) MIESIAC FROM VM_REJESTR "
                 "WHERE EXTRACT(YEAR FROM DATA) = :ROK ORDER BY DATA");
        q.prepare();
        q.paramByName("ROK").SetAsInteger(std::stoi(cbRok->Items()[std::size_t(cbRok->ItemIndex())]));
        q.open();
        int month = 0;
        for (; !q.isEof(); q.next()) {
            const int m = q.fieldByName("MIESIAC").AsInteger();
            const core::TDateTime date = q.fieldByName("DATA").AsDateTime();
            // The rows come sorted by date within one year, so a change of month number starts a
            // new branch and no month appears twice. The first row also starts one, as current is
            // still empty.
            if (!current || m != month) {
                previous = current;
                current = olnListyPlac->AddChild({}, varia::monthName(m), -m, 0);
                olnListyPlac->SetNodeBold(current, true);
                month = m;
            }
            // The floor drops a time of day; olnListyPlacClick() turns the number back into a
            // date.
            olnListyPlac->AddChild(current, core::FormatDateTime("d.mm, dddd", date),
                                   static_cast<long long>(std::floor(date)), 1);
        }
        q.close();
    }
    olnListyPlac->EndUpdate();
    // Only the last two months are opened: with fees in January, February and March, previous ends
    // as February and current as March. With a single month previous is empty and is skipped.
    for (ui::TreeNode n : {previous, current})
        if (n)
            olnListyPlac->Expand(n);
}

void TfmPrzegladanieOplat::olnListyPlacClick(ui::Component*)
{
    const ui::TreeNode node = olnListyPlac->Selected();
    // Month nodes and an empty selection leave the day shown before as it is.
    if (!node || !isDayNode(olnListyPlac->NodeData(node)))
        return;
    const core::TDateTime date = core::TDateTime(olnListyPlac->NodeData(node));
    dsLista.SetDataSet(nullptr);
    if (!lista_)
        lista_ = std::make_unique<mng::StreamDB>();
    if (lista_->isActive())
        lista_->close();
    lista_->setIndexFieldNames("");   // the order chosen by a title click was of the last day
    lista_->setSQL("SELECT COUNT(*) TOT, SUM(KWOTA) SUMA FROM VM_REJESTR WHERE DATA = :DATA");
    lista_->paramByName("DATA").SetAsDateTime(date);
    lista_->open();
    // "18 grudnia 2026": after the day's number the month takes the genitive.
    lbTytul->SetCaption("Velmora:  " + core::FormatDateTime("dd ", date) +
                        core::Locale::current().genitiveMonthNames[std::size_t(core::MonthOf(date) - 1)] +
                        core::FormatDateTime(" yyyy, dddd", date));
    // suma refers to a field of the open totals query, so it has to be used before the close
    // below. SUM over no rows is null and is shown as a zero amount, while COUNT still gives 0.
    const data::Field& suma = lista_->fieldByName("SUMA");
    lbPodsumowanie->SetCaption("Razem zarejestrowanych opłat: " + std::to_string(lista_->fieldByName("TOT").AsInteger()) +
                               ", na łączną kwotę " +
                               core::FormatCurr("###,###,###.00", suma.IsNull() ? core::Currency() : suma.AsCurrency()) +
                               " zł.");
    lista_->close();
    lista_->setSQL("SELECT LP, DATA_DOK, KWOTA, OPIS, NAZWA FROM VM_REJESTR WHERE DATA = :DATA ORDER BY DATA_DOK");
    lista_->paramByName("DATA").SetAsDateTime(date);
    lista_->open();
    lista_->fieldByName("KWOTA").SetDisplayFormat("###,###,##0.00");
    // Attached only now, with the query open and the format set, so the grid never shows the
    // totals row.
    dsLista.SetDataSet(&lista_->dataSet());
    lastLp_ = 0;
}

void TfmPrzegladanieOplat::popmRozwinClick(ui::Component*)
{
    olnListyPlac->BeginUpdate();
    olnListyPlac->FullExpand();
    olnListyPlac->EndUpdate();
}

void TfmPrzegladanieOplat::popmZwinClick(ui::Component*)
{
    olnListyPlac->BeginUpdate();
    olnListyPlac->FullCollapse();
    olnListyPlac->EndUpdate();
}

// Sorts the fetched rows by the clicked column without a new query; it does nothing until a day
// has been opened.
void TfmPrzegladanieOplat::dgrDaneTitleClick(ui::Component*, ui::Column& column)
{
    if (lista_ && lista_->isActive())
        lista_->setIndexFieldNames(column.FieldName);
}

// The colour flips when LP differs from that of the cell drawn before, so neighbouring cells of
// one row share a colour. For cells with LP 7, 7, 9 it flips at the first 7, provided lastLp_ was
// not 7 already, and again at 9.
void TfmPrzegladanieOplat::dgrDaneDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol,
                                                 ui::Column& column, unsigned state)
{
    data::DataSet* ds = dgrDane->DataSet();
    const int lp = ds ? ds->FieldByName("LP").AsInteger() : 0;
    if (lp != lastLp_) {
        lastLp_ = lp;
        stripe = !stripe;
    }
    ui::Canvas& c = dgrDane->GetCanvas();
    c.Brush.Color = stripe ? ui::Color(16645629) : ui::Color(15329769);
    c.Font.Color = ui::clBlack;
    dgrDane->DefaultDrawColumnCell(rect, dataCol, column, state);
}

// Never refuses to close. The text is left, top, height, width, for example "100,50,600,800"; a
// maximized window has -10 in place of its left edge.
bool TfmPrzegladanieOplat::canClose()
{
    if (lista_ && lista_->isActive())
        lista_->close();
    const bool maximized = GetWindowState() == ui::WindowState::Maximized;
    const std::string geometry = std::to_string(maximized ? -10 : Left()) + "," + std::to_string(Top()) + "," +
                                 std::to_string(Height()) + "," + std::to_string(Width());
    core::IniFile(T_fmBaseZest::settingsFile()).writeString(kPrzegladanieSection, kPrzegladanieKey, geometry);
    return true;
}

void TfmPrzegladanieOplat::FormKeyPress(ui::Component*, char32_t& key)
{
    // 27 is Escape. The key is zeroed so that it is not handled again after the window closes.
    if (key == 27) {
        key = 0;
        Close();
    }
}
