/*
 * Turns a title's items into grid rows with interest and reminder and title states, and turns the
 * rows back into items. readTytul keeps the title and its items, fillGrid runs the two state
 * queries and builds the rows, and dtpDataOdsChange then switches the date filter on. Ticks and
 * filter live in the one dataset that writeTytul passes on. The interest total and the first row's
 * liability are gathered during the fill and used again in writeTytul for the minimum interest
 * rule, so a fill has to precede the write.
 */
#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"

#include "Obligon/TYTULY/GUI/TytWybor.h"
#include "Obligon/TYTULY/Zal2Itms.h"
#include "core/Convert.h"
#include "data/Field.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"

VELMORA_FORM(TWYKZALTYT);

namespace {

// The liability whose minimum interest a row falls under: 14 for the joint liability.
int wykZalZobow(int idZobow, const std::string& laczne) { return laczne == "L" || idZobow == 0 ? 14 : idZobow; }

}  // namespace

TWYKZALTYT::TWYKZALTYT(ui::Component* owner)
    : ui::Frame(owner), zobowiazania_(std::make_unique<mng::StreamDB>()), upomnienia_(std::make_unique<mng::StreamDB>()),
      tytuly_(std::make_unique<mng::StreamDB>()), kalk_(std::make_unique<kalk::KalkOdsetekKsg>())
{
    // Opened once, before the lookup field below is pointed at its dataset.
    zobowiazania_->openSQL("SELECT * FROM VK_ZOBOW", -1);

    using data::FieldType;
    auto& d = cdsZal.FieldDefs();
    d.push_back({"DATA_WYK", FieldType::ftDate});
    d.push_back({"ID_ZOBOW", FieldType::ftInteger});
    d.push_back({"KWOTA", FieldType::ftCurrency});
    d.push_back({"ODSETKI", FieldType::ftCurrency});
    d.push_back({"ID_KSG", FieldType::ftInteger});
    d.push_back({"ROK", FieldType::ftInteger});
    d.push_back({"OLD_ID_KSG", FieldType::ftInteger});
    d.push_back({"ROK_OBR", FieldType::ftInteger});
    d.push_back({"RATA", FieldType::ftInteger});
    d.push_back({"LACZNE", FieldType::ftString, 1});
    d.push_back({"IDDOK", FieldType::ftInteger});
    d.push_back({"WYBOR", FieldType::ftString, 20});
    d.push_back({"UPOM", FieldType::ftString, 30});
    d.push_back({"TYT", FieldType::ftString, 30});
    d.push_back({"TYP", FieldType::ftString, 1});
    // Rows store just the liability id; the name is looked up through it in the liabilities
    // dataset.
    data::Field& naz = cdsZal.AddField("NAZ_ZOBOW", FieldType::ftString, 15, data::FieldKind::fkLookup);
    naz.KeyFields = "ID_ZOBOW";
    naz.LookupDataSet = &zobowiazania_->dataSet();
    naz.LookupKeyFields = "ID_ZOBOW";
    naz.LookupResultField = "NAZWA";
    // Not stored with the row: cdsZalCalcFields works it out from principal and interest.
    cdsZal.AddField("RAZEM", FieldType::ftCurrency, 0, data::FieldKind::fkCalculated);
    cdsZal.OnCalcFields = [this](data::DataSet& ds) { cdsZalCalcFields(ds); };
    // The date filter compares dates: rows due before the chosen day stay.
    cdsZal.OnFilterRecord = [this](data::DataSet& ds, bool& accept) {
        // With 10 May chosen, a row dated 9 May stays and one dated 10 May is hidden.
        accept = ds.FieldByName("DATA_WYK").AsDateTime() < dataFiltru_;
    };
    cdsZal.SetLogChanges(false);
    cdsZal.CreateDataSet();
    dsGlowny.SetDataSet(&cdsZal);

    ui::FormBinder b;
    b.member(dtpDataOds, "dtpDataOds")
        .member(sbWykZalCheck, "sbWykZalCheck")
        .member(sbWykZalUncheck, "sbWykZalUncheck")
        .member(m_ZalDG, "m_ZalDG")
        .source("dsGlowny", &dsGlowny)
        .handler("dtpDataOdsChange", this, &TWYKZALTYT::dtpDataOdsChange)
        .handler("sbWykZalCheckClick", this, &TWYKZALTYT::sbWykZalCheckClick)
        .handler("sbWykZalUncheckClick", this, &TWYKZALTYT::sbWykZalUncheckClick);
    ui::LoadForm(*this, velmora_forms::TWYKZALTYT, b);
    // These columns show values taken from the title or derived in the fill, so they cannot be
    // typed over.
    for (const char* pole : {"DATA_WYK", "KWOTA", "ODSETKI", "RAZEM", "NAZ_ZOBOW", "UPOM", "TYT"})
        if (ui::Column* c = m_ZalDG->FindColumn(pole)) c->ReadOnly = true;
    if (ui::Column* c = m_ZalDG->FindColumn("WYBOR")) {
        c->CheckBox = true;
        c->ReadOnly = true;
    }
    m_ZalDG->ColumnsChanged();
    // The tick is turned over here, so that the grid's own toggling cannot turn it twice.
    m_ZalDG->OnCellClick = [this](ui::Component*, ui::Column& c) {
        if (c.FieldName == "WYBOR") tytwybor::przelacz(cdsZal);
    };
}

TWYKZALTYT::~TWYKZALTYT()
{
    dsGlowny.SetDataSet(nullptr);
    // The lookup field points into zobowiazania_, which is declared after cdsZal and so destroyed
    // before it. Closing here ends the use of that dataset while it still exists.
    cdsZal.Close();
}

void TWYKZALTYT::readTytul(const Tytul& tytul)
{
    // Both copies must be set before fillGrid: the queries take their ids from tytul_ and the rows
    // come from items_.
    tytul_ = tytul;
    items_ = tytul.getItems();
    // The change handler is taken off while the date is set, so it cannot run over the previous
    // title's rows. It is called once by hand after the fill, and put back on the normal path and
    // on an exception alike.
    ui::NotifyEvent zmiana = std::move(dtpDataOds->OnChange);
    dtpDataOds->OnChange = nullptr;
    try {
        dtpDataOds->SetDate(tytul.getDataWyst());
        fillGrid();
        dtpDataOdsChange(dtpDataOds);
    } catch (...) {
        dtpDataOds->OnChange = std::move(zmiana);
        throw;
    }
    dtpDataOds->OnChange = std::move(zmiana);
}

// Maps (year, posting id) to a state letter. emplace keeps the first entry for a key: if (2023,
// 15) comes with "W" and later with "D", the result is 'W'. An empty state becomes a blank, which
// the state texts treat like a missing posting.
std::map<TWYKZALTYT::Klucz2, char> TWYKZALTYT::stany(mng::StreamDB& s, const char* pole)
{
    std::map<Klucz2, char> wynik;
    data::ClientDataSet& d = s.dataSet();
    data::Field& rok = d.FieldByName("ROK_KSG");
    data::Field& id = d.FieldByName("ID_KSG");
    data::Field& stan = d.FieldByName(pole);
    for (d.First(); !d.Eof(); d.Next()) {
        const std::string t = stan.AsString();
        wynik.emplace(Klucz2(rok.AsInteger(), id.AsInteger()), t.empty() ? ' ' : t[0]);
    }
    return wynik;
}

void TWYKZALTYT::fillGrid()
{
    // The queries depend on the current title, so they are closed, given new text and reopened at
    // each fill.
    upomnienia_->close();
    upomnienia_->setSQL(reminderSQL());
    upomnienia_->open(-1);
    tytuly_->close();
    tytuly_->setSQL(titleItemsSQL());
    tytuly_->open(-1);
    stanyUpom_ = stany(*upomnienia_, "STATUS");
    stanyTyt_ = stany(*tytuly_, "TYT_STATUS");

    sumaOdsetek_ = core::Currency();
    zobowPierwszego_ = -1;
    cdsZal.Close();
    // The rows are built unfiltered. fillGrid does not switch the filter on again; readTytul does
    // so through dtpDataOdsChange.
    cdsZal.SetFiltered(false);
    cdsZal.SetFilter("");
    cdsZal.CreateDataSet();
    // Interest runs to the picker's date at the time of the fill. A later date change filters the
    // rows but does not recalculate their interest.
    const core::TDateTime doDnia = dtpDataOds->Date();
    cdsZal.DisableControls();
    try {
        for (const TytulItem& i : items_) {
            // Items with a zero or negative principal get no row, and so add nothing to the
            // interest total.
            if (i.getKwota() <= core::Currency()) continue;
            cdsZal.Append();
            cdsZal.FieldByName("WYBOR").SetAsString("T");
            cdsZal.FieldByName("DATA_WYK").SetAsDateTime(i.getDataOds());
            cdsZal.FieldByName("ID_ZOBOW").SetAsInteger(i.getIdZobow());
            cdsZal.FieldByName("KWOTA").SetAsCurrency(i.getKwota());
            const core::Currency ods =
                kalk_->getOdsetki(i.getKwota(), i.getDataOds(), doDnia, i.getIdZobow(), 0, false).getKwota();
            cdsZal.FieldByName("ODSETKI").SetAsCurrency(ods);
            // Added up from the field rather than from ods, so the total matches what the rows
            // hold.
            sumaOdsetek_ += cdsZal.FieldByName("ODSETKI").AsCurrency();
            // Just the first row sets this. If it is a joint one ("L") with liability 5, the value
            // is 14 and later rows leave it alone.
            if (zobowPierwszego_ < 0) zobowPierwszego_ = wykZalZobow(i.getIdZobow(), i.getLaczne());
            cdsZal.FieldByName("ID_KSG").SetAsInteger(i.getIdKsg());
            cdsZal.FieldByName("OLD_ID_KSG").SetAsInteger(i.getOldIdKsg());
            cdsZal.FieldByName("ROK").SetAsInteger(i.getRok());
            cdsZal.FieldByName("ROK_OBR").SetAsInteger(i.getRokObr());
            cdsZal.FieldByName("RATA").SetAsInteger(i.getRata());
            cdsZal.FieldByName("LACZNE").SetAsString(i.getLaczne());
            cdsZal.FieldByName("IDDOK").SetAsInteger(i.getIdDok());
            // Type 'S' is looked up by its own year and posting id, other types by ROK_OBR and
            // OLD_ID_KSG. With year 2023 and id 15, but 2022 and 8 in the other pair, 'S' searches
            // (2023, 15) and the rest search (2022, 8).
            const bool wlasna = i.getTyp() == 'S';
            const int rok = wlasna ? i.getRok() : i.getRokObr();
            const int idKsg = wlasna ? i.getIdKsg() : i.getOldIdKsg();
            cdsZal.FieldByName("UPOM").SetAsString(reminderState(rok, idKsg));
            cdsZal.FieldByName("TYT").SetAsString(titleState(rok, idKsg));
            cdsZal.FieldByName("TYP").SetAsString(std::string(1, i.getTyp()));
            cdsZal.Post();
        }
    } catch (...) {
        // Balances DisableControls, so a failed fill does not leave the grid frozen.
        cdsZal.EnableControls();
        throw;
    }
    cdsZal.First();
    cdsZal.EnableControls();
}

// Selects the reminder items of the title's system id and account, leaving out reminders in state
// R or A. stany needs ROK_KSG, ID_KSG and STATUS in the result.
std::string TWYKZALTYT::reminderSQL() const
{
    return "SELECT ZU.*, RU.STATUS FROM OB_ZALUP ZU INNER JOIN OB_REJUP RU ON (ZU.ROK = RU.ROK AND "
           "ZU.ID_SYSTEMU = RU.ID AND ZU.RODZAJ = RU.RODZAJ AND ZU.NUMER = RU.NUMER )"
           " WHERE RU.ID = " +
           core::IntToStr(tytul_.getId().getIdSystemu().getID()) +
           " AND RU.ID_KONTA = " + core::IntToStr(tytul_.getId().getIdKontaW()) + " AND RU.STATUS  NOT IN  ('R','A')";
}

// The same idea for titles, leaving out state A. The alias TYT_STATUS is the name fillGrid passes
// to stany, so the two must change together.
std::string TWYKZALTYT::titleItemsSQL() const
{
    return " SELECT TK.*, TW.STATUS AS TYT_STATUS FROM OB_TYT2KSIEG TK INNER JOIN OB_TYTWYK TW ON "
           "(TW.ID_SYSTEMU = TK.ID_SYSTEMU AND TW.ID_KONTA_W = TK.ID_KONTA_W AND TW.NUMER = TK.NUMER AND "
           "TW.ROK = TK.ROK_TYT) WHERE TW.ID_SYSTEMU = " +
           core::IntToStr(tytul_.getId().getIdSystemu().getID()) +
           " AND TW.ID_KONTA_W = " + core::IntToStr(tytul_.getId().getIdKontaW()) + " AND TW.STATUS  NOT IN ('A') ";
}

// A posting not found, a blank state and a letter without a case all end in the default text.
std::string TWYKZALTYT::reminderState(int rok, int idKsg) const
{
    const auto it = stanyUpom_.find(Klucz2(rok, idKsg));
    switch (it == stanyUpom_.end() ? ' ' : it->second) {
    case 'W': return "Wysłane";
    case 'D': return "Wydrukowane";
    case 'O': return "Odebrane";
    case 'Z': return "Zwrócone";
    case 'P': return "Opłacone";
    case 'T': return "Tytuł wykonawczy";
    default: return "Brak upomnienia";
    }
}

// Reads the map built from the title query; the fallback works as in reminderState.
std::string TWYKZALTYT::titleState(int rok, int idKsg) const
{
    const auto it = stanyTyt_.find(Klucz2(rok, idKsg));
    switch (it == stanyTyt_.end() ? ' ' : it->second) {
    case 'W': return "Wysłany";
    case 'D': return "Wydrukowany";
    case 'O': return "Odebrany";
    case 'Z': return "Zwrócony";
    case 'P': return "Opłacony";
    default: return "Brak tytułu";
    }
}

// Works on the existing rows: it stores the new limit without its time part and has the filter
// applied afresh.
void TWYKZALTYT::dtpDataOdsChange(ui::Component*)
{
    cdsZal.CheckBrowseMode();
    dataFiltru_ = core::DateOf(dtpDataOds->Date());
    // The filter callback stays the same and only dataFiltru_ changes, so switching off and on
    // makes the dataset test its rows again.
    cdsZal.SetFiltered(false);
    cdsZal.SetFiltered(true);
}

void TWYKZALTYT::zaznacz(const char* wybor) { tytwybor::ustawWszystkie(cdsZal, wybor); }

void TWYKZALTYT::sbWykZalCheckClick(ui::Component*) { zaznacz("T"); }

void TWYKZALTYT::sbWykZalUncheckClick(ui::Component*) { zaznacz("N"); }

// An empty sum is not special here: principal 100.00 with interest 3.50 gives 103.50, and with no
// interest 100.00.
void TWYKZALTYT::cdsZalCalcFields(data::DataSet& ds)
{
    ds.FieldByName("RAZEM").SetAsCurrency(ds.FieldByName("KWOTA").AsCurrency() + ds.FieldByName("ODSETKI").AsCurrency());
}

void TWYKZALTYT::writeTytul(Tytul& tytul)
{
    cdsZal.CheckBrowseMode();
    // Old items go first, so that those taken from the rows replace them instead of joining them.
    tytul.clearItems();
    Zal2Itms().fromDataSet(&cdsZal, dtpDataOds->Date(), tytul);
    // With "Pomijanie odsetek" the minimum applies only while the interest of all the rows
    // is not above the minimum of the first row's liability.
    bool minimum = true;
    // If the option is on and the minimum is 8.70, a total of 8.70 keeps the minimum and 9.00
    // turns it off. The total also counts unticked and hidden rows. After a fill without rows the
    // liability is -1, so no lookup is made and the minimum stays on.
    if (ini_.readInteger("ZAAWANSOWANE", "Pomijanie odsetek", 0) != 0 && zobowPierwszego_ > 0)
        minimum = sumaOdsetek_ <= fkdict::SlZob::instance().getOdsetkiOd(zobowPierwszego_);
    // Must follow fromDataSet, since it works on the interest of the items just put into the
    // title.
    tytul.roundOdsetki(minimum);
}
