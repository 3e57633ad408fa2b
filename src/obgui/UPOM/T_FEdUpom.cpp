/*
 * Edits one reminder held in the datasets of a data module the form does not own. Showing the form
 * binds the reminder, formats the amounts and totals its items. The date picker and the Delete key
 * change DATAPOTW and post at once, but only into the local dataset; save sends the changes to the
 * database and canCancel throws them away.
 */
#include "obgui/UPOM/T_FEdUpom.h"

#include <exception>
#include <string>

#include "components/NumEdit.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "konta/ObTekst.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBRadioGroup.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_FEdUpom);

T_FEdUpom::T_FEdUpom(TDM_INTF& dm) : T_FEDITONE(nullptr), dm_(dm)
{
    // The items are bound before the layout is loaded, while the reminder itself is bound only in
    // FormShow. The data module has to outlive the form, since the methods below keep asking it
    // for its datasets.
    dsZalup.SetDataSet(dm_.getCdZalUp());
    ui::FormBinder b;
    b.member(m_NaglPA, "m_NaglPA")
        .member(lbNrUp, "lbNrUp")
        .member(edNrUp, "edNrUp")
        .member(m_OsobaLB, "m_OsobaLB")
        .member(m_OsobaED, "m_OsobaED")
        .member(lbDataWyst, "lbDataWyst")
        .member(edDataWust, "edDataWust")
        .member(lbNalK, "lbNalK")
        .member(edNalK, "edNalK")
        .member(rgStatus, "rgStatus")
        .member(gZalUp, "gZalUp")
        .member(dtpDataOdb, "dtpDataOdb")
        .member(edDataOdb, "edDataOdb")
        .member(edSumKw, "edSumKw")
        .member(edSumOds, "edSumOds")
        .source("dsUpom", &dsUpom)
        .source("dsZalup", &dsZalup)
        .handler("FormShow", this, &T_FEdUpom::FormShow)
        .handler("dtpDataOdbCloseUp", this, &T_FEdUpom::dtpDataOdbCloseUp)
        .handler("edDataOdbKeyDown", this, &T_FEdUpom::edDataOdbKeyDown);
    ui::LoadForm(*this, velmora_forms::T_FEdUpom, b);
}

T_FEdUpom::~T_FEdUpom()
{
    dsUpom.SetDataSet(nullptr);
    dsZalup.SetDataSet(nullptr);
}

void T_FEdUpom::FormShow(ui::Component*)
{
    data::ClientDataSet& up = *dm_.getCdUpom();
    dsUpom.SetDataSet(&up);
    // The layout closes the gap of a hidden person line.
    const data::Field* osoba = up.FindField("OSOBA");
    // The person line needs both an OSOBA field and that field set visible; the label and the edit
    // are switched together.
    const bool pokaz = osoba && osoba->Visible();
    m_OsobaLB->SetVisible(pokaz);
    m_OsobaED->SetVisible(pokaz);

    data::ClientDataSet& zal = *dm_.getCdZalUp();
    // Both datasets are tried for all four names, and a name one of them lacks is passed over.
    for (data::DataSet* ds : {static_cast<data::DataSet*>(&up), static_cast<data::DataSet*>(&zal)})
        for (const char* nazwa : {"KOSZTY_NAL", "KOSZTY_WPL", "KWOTA", "ODSETKI"})
            if (data::Field* f = ds->FindField(nazwa))
                konta::setCurrencyField(*f, true);
    core::Currency kwota, odsetki;
    // With the items closed nothing is added up. Otherwise items of 10.00 and 5.50 in KWOTA give a
    // total of 15.50, and ODSETKI is summed separately.
    if (zal.Active()) {
        // Keeps the grid from following the scan row by row; the bookmark then brings back the row
        // that was current before.
        zal.DisableControls();
        const data::Bookmark miejsce = zal.GetBookmark();
        for (zal.First(); !zal.Eof(); zal.Next()) {
            kwota += zal.FieldByName("KWOTA").AsCurrency();
            odsetki += zal.FieldByName("ODSETKI").AsCurrency();
        }
        if (zal.BookmarkValid(miejsce))
            zal.GotoBookmark(miejsce);
        zal.EnableControls();
    }
    edSumKw->SetCurValue(kwota);
    edSumOds->SetCurValue(odsetki);
    edDataOdb->SetFocus();
    // The picker starts at today's date, whatever DATAPOTW holds.
    dtpDataOdb->SetDate(core::Date());
}

// A field can be set only in edit or insert state. A row already in one of them is left as it is,
// so an edit in progress goes on.
void T_FEdUpom::edytuj()
{
    data::ClientDataSet& up = *dm_.getCdUpom();
    if (up.State() != data::DataSetState::dsEdit && up.State() != data::DataSetState::dsInsert)
        up.Edit();
}

void T_FEdUpom::dtpDataOdbCloseUp(ui::Component*)
{
    edytuj();
    data::ClientDataSet& up = *dm_.getCdUpom();
    // Only the day is kept: a picker value of 14:30 on 5 March is stored as 5 March, 0:00.
    up.FieldByName("DATAPOTW").SetAsDateTime(core::DateOf(dtpDataOdb->Date()));
    up.Post();
    edDataOdb->SetFocus();
}

void T_FEdUpom::edDataOdbKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    // Other keys pass through to the edit untouched.
    if (key != ui::VK_DELETE)
        return;
    edytuj();
    data::ClientDataSet& up = *dm_.getCdUpom();
    up.FieldByName("DATAPOTW").Clear();
    up.Post();
    key = 0;  // the edit shows the emptied field
}

bool T_FEdUpom::canCancel()
{
    // Also takes back dates the picker or the Delete key has already posted, as these are still
    // waiting in the dataset.
    dm_.getCdUpom()->CancelUpdates();
    return true;
}

bool T_FEdUpom::save()
{
    data::ClientDataSet& up = *dm_.getCdUpom();
    try {
        // A row still being edited is posted first, because only posted changes are applied.
        if (up.State() == data::DataSetState::dsEdit || up.State() == data::DataSetState::dsInsert)
            up.Post();
        // Zero is the number of errors tolerated, and the result is the number that occurred, so
        // only 0 counts as saved.
        if (up.ApplyUpdates(0) == 0)
            return true;
    } catch (const std::exception&) {
        mng::Manager::getInstance().handleException(true);
        return false;
    }
    // Reached when the write reported errors without throwing; each reason goes on a line of its
    // own in the message.
    std::string powod;
    for (const std::string& b : up.LastApplyErrors())
        powod += "\n" + b;
    mng::showError("Nie zapisano zmian upomnienia:" + powod, "Błąd !", 0);
    return false;
}
