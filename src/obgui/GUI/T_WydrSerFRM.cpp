/*
 * Composes the printout of one account as a single page list from up to five reports: owner page,
 * postings, arrears, instalments and summary. Each builder returns a separate report with its own
 * title and page footer; compose prepares them in that order and joins their pages. setKonto feeds
 * the last two: it keeps the account pointer for the summary and rebuilds the in-memory instalment
 * table. The header, the section flags and the datasets of owners, postings and arrears are
 * members read only when the pages are composed, so they must be set before print.
 */
#include "obgui/GUI/T_WydrSerFRM.h"

#include <cstdlib>
#include <vector>

#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "konta/SLZOBDC/SlZob.h"
#include "konta/TKonto.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/VirtAccountNum.h"
#include "print/PreviewForm.h"
#include "print/Report.h"
#include "ui/FormLoader.h"
#include "ui/PageControl.h"

VELMORA_FORM(T_WydrSerFRM);

namespace obgui {

namespace {

const char* const kMaskaKwoty = "###,###,###,##0.00";
const char* const kFormatKwoty = "###,###,###,###,###,##0.00";

std::string kwotaKarty(core::Currency v) { return core::FormatCurr(kFormatKwoty, v); }

// A failed lookup gives the same empty text as an undefined number, so the owner page still
// prints, with the label and no number.
std::string numerRachunku(const konta::TIdKW& id)
{
    try {
        mng::VirtAccountNum nrb = mng::VirtAccountNum::loadFor(id.toEntityId());
        return nrb.isDefined() ? nrb.formatNRB(" ") : std::string();
    } catch (...) {
        return {};
    }
}

std::string programLine()
{
    std::string version;
    // Without a manager or system information the line still prints, only with no version after
    // the label.
    try {
        if (mng::SystemInfo* si = mng::Manager::getInstance().getSystemInfo())
            version = si->getVersion();
    } catch (...) {
    }
    return "Obligon   wersja: " + version;
}

std::string ownerLine()
{
    std::string text;
    try {
        mng::Manager& m = mng::Manager::getInstance();
        if (mng::SystemInfo* si = m.getSystemInfo())
            text = si->getOwner();
        // Appended inside the try, so if the user name cannot be read, an owner already fetched is
        // still returned.
        text += "   " + m.getUserName();
    } catch (...) {
    }
    return text;
}

// Adds the absolute amounts of the postings with this instalment number and liability, so opposite
// signs do not cancel out: -30.00 and 20.00 give 50.00. A pair with no posting gives zero.
core::Currency sumaGrupy(const konta::TGrupyKsg& g, int rata, int idZobow)
{
    core::Currency s;
    for (const auto& [klucz, k] : g)
        if (k.GetRata() == rata && k.getIdKK().getId1() == idZobow)
            s += k.GetKwota() < core::Currency() ? -k.GetKwota() : k.GetKwota();
    return s;
}

// The first char of the liability's short name goes before the posting's type: a name starting
// with R and the type W give RW. With an empty name the type stands alone.
std::string typRaty(const konta::TKsiegowanie& k)
{
    const std::string nazwa = fkdict::SlZob::instance().getShortName(k.getIdKK().getId1(), " ");
    std::string t = nazwa.empty() ? std::string() : nazwa.substr(0, 1);
    return t + k.getTyp();
}

}  // namespace

T_WydrSerFRM::T_WydrSerFRM(ui::Component* owner) : ui::Form(owner)
{
    ui::FormBinder b;
    b.member(pcRaporty, "pcRaporty");
    ui::LoadForm(*this, velmora_forms::T_WydrSerFRM, b);
    using data::FieldType;
    // The table lives only in memory; its columns must be defined before CreateDataSet, and
    // setKonto and buildRaty refer to them by these names.
    m_RatyCD = std::make_unique<data::ClientDataSet>("m_RatyCD");
    m_RatyCD->AddField("RATA", FieldType::ftInteger);
    m_RatyCD->AddField("ID_ZOBOW", FieldType::ftInteger);
    m_RatyCD->AddField("TYPW", FieldType::ftString, 10);
    m_RatyCD->AddField("DATA_WPL", FieldType::ftDateTime);
    m_RatyCD->AddField("KWOTA", FieldType::ftCurrency);
    m_RatyCD->AddField("NADPL", FieldType::ftCurrency);
    m_RatyCD->AddField("TYPZ", FieldType::ftString, 10);
    m_RatyCD->AddField("KWOTA_DZ", FieldType::ftCurrency);
    m_RatyCD->AddField("POZOSTALO", FieldType::ftCurrency);
    m_RatyCD->AddField("DATA_DO_ZAP", FieldType::ftDate);
    m_RatyCD->CreateDataSet();
}

T_WydrSerFRM::~T_WydrSerFRM() = default;

void T_WydrSerFRM::setKonto(konta::TKonto* konto)
{
    konto_ = konto;
    struct Wiersz {
        int rata = 0;
        int idZobow = 0;
        std::string typW, typZ;
        core::TDateTime dataWpl = 0, dataDoZap = 0;
        bool wplata = false, naleznosc = false;
        core::Currency kwota, kwotaDz;
    };
    std::vector<Wiersz> wiersze;
    m_RatyCD->EmptyDataSet();
    // The table is emptied before this return, so a null account leaves no rows of the previous
    // one.
    if (!konto)
        return;
    // Each receivable starts a row of its own; two with the same instalment and liability are not
    // merged, and payments then go to the first of them.
    for (const auto& [klucz, k] : konto->m_Naleznosci) {
        Wiersz w;
        w.rata = k.GetRata();
        w.idZobow = k.getIdKK().getId1();
        w.typZ = typRaty(k);
        w.dataDoZap = k.GetDataWyk();
        w.kwotaDz = k.GetKwota();
        w.naleznosc = true;
        wiersze.push_back(w);
    }
    for (const auto& [klucz, k] : konto->m_Wplaty) {
        Wiersz* w = nullptr;
        for (Wiersz& x : wiersze)
            if (x.rata == k.GetRata() && x.idZobow == k.getIdKK().getId1()) {
                w = &x;
                break;
            }
        // A payment with no matching receivable gets a row with only the payment side filled. The
        // pointer is taken after emplace_back, which may move the vector's elements, and is not
        // kept beyond this pass.
        if (!w) {
            wiersze.emplace_back();
            w = &wiersze.back();
            w->rata = k.GetRata();
            w->idZobow = k.getIdKK().getId1();
        }
        // Amounts add up over the payments of the row, while type and date are overwritten, so the
        // row shows those of the last payment visited.
        w->kwota += k.GetKwota();
        w->wplata = true;
        w->typW = typRaty(k);
        w->dataWpl = k.GetDataWyk();
    }
    for (const Wiersz& w : wiersze) {
        m_RatyCD->Append();
        m_RatyCD->FieldByName("RATA").SetAsInteger(w.rata);
        m_RatyCD->FieldByName("ID_ZOBOW").SetAsInteger(w.idZobow);
        // The side that is missing is left unset instead of being written as a zero amount and a
        // zero date.
        if (w.naleznosc) {
            m_RatyCD->FieldByName("TYPZ").SetAsString(w.typZ);
            m_RatyCD->FieldByName("DATA_DO_ZAP").SetAsDateTime(w.dataDoZap);
            m_RatyCD->FieldByName("KWOTA_DZ").SetAsCurrency(w.kwotaDz);
        }
        if (w.wplata) {
            m_RatyCD->FieldByName("KWOTA").SetAsCurrency(w.kwota);
            m_RatyCD->FieldByName("TYPW").SetAsString(w.typW);
            m_RatyCD->FieldByName("DATA_WPL").SetAsDateTime(w.dataWpl);
        }
        // Taken from the account's own arrears and overpayment groups, not worked out as
        // receivable minus payment within the row.
        m_RatyCD->FieldByName("POZOSTALO").SetAsCurrency(sumaGrupy(konto->m_Zaleglosc, w.rata, w.idZobow));
        m_RatyCD->FieldByName("NADPL").SetAsCurrency(sumaGrupy(konto->m_Nadplata, w.rata, w.idZobow));
        m_RatyCD->Post();
    }
    m_RatyCD->First();
}

// Shared by all five reports. The date printed is the header's, the same one the owner page shows
// in its title, and not the clock's.
void T_WydrSerFRM::pageFooter(prn::Report& r)
{
    prn::ReportBand& f = r.AddBand(prn::BandType::rbPageFooter, "PageFooter", 8);
    f.AddLabel("laStrona", 0, 2, 14, "Strona");
    f.AddSysData("sdStrona", 15, 2, 15, prn::SysDataKind::qrsPageNumber);
    f.AddLabel("laDnia", 120, 2, 10, "Dnia");
    f.AddLabel("laData", 131, 2, 30, core::DateToStr(header_.getData()));
}

// Lays the account's header out in the title band from top to bottom, with y as the running
// position. The band starts with height 0 and gets its real height once the last line is placed; a
// line added after that would fall outside it. The owners follow as detail rows.
std::unique_ptr<prn::Report> T_WydrSerFRM::buildWlasc()
{
    auto r = std::make_unique<prn::Report>("m_WlascQR");
    r->DataSet = owners_;
    prn::ReportBand& t = r->AddBand(prn::BandType::rbTitle, "TitleBand", 0);
    double y = 0;
    // With a label, the value starts at 46 and is 134 wide; without one it starts at 0 and is 180
    // wide, so both end at the same right edge. Each line moves y by 5, whatever the length of the
    // value.
    auto line = [&](const std::string& name, const std::string& label, const std::string& value) {
        if (!label.empty())
            t.AddLabel("la" + name, 0, y, 45, label);
        prn::ReportControl& v = t.AddLabel("va" + name, label.empty() ? 0 : 46, y, label.empty() ? 180 : 134, value);
        v.WordWrap = true;
        y += 5;
    };
    line("Program", "", programLine());
    line("Wlasciciel", "", ownerLine());
    y += 2;
    prn::ReportControl& tytul =
        t.AddLabel("laTytul", 0, y, 180, header_.getTytul() + " z dnia " + core::DateToStr(header_.getData()));
    tytul.Font.Size = 12;
    tytul.Font.Bold = true;
    tytul.Alignment = ui::Alignment::Center;
    y += 9;
    line("System", "System wymiarowy:", header_.getOpisSystemu());
    line("Konto", "Konto wymiarowe:", std::to_string(header_.getIdKW().getId2()));
    line("GlWlasc", "Główny Właściciel:", header_.getWlasciciel());
    line("Opis", "Opis konta:", header_.getOpis());
    line("Zobow", "Zobowiązanie:", header_.getZobowiazania());
    t.AddLabel("laKontaK", 0, y, 45, "Konta księgowe:");
    std::string kontaK = header_.getKontaK();
    int n = 0;
    // Splits the text at line feeds and gives each row that is not empty or a single space its own
    // label. For "A", an empty row and "B", the labels stand at y and y + 5 and n ends at 2, so
    // blank rows leave no gap.
    for (std::size_t p = 0; p < kontaK.size();) {
        std::size_t e = kontaK.find('\n', p);
        std::string wiersz = kontaK.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (!wiersz.empty() && wiersz != " ") {
            t.AddLabel("vaKontaK" + std::to_string(n), 46, y + 5.0 * n, 134, wiersz);
            ++n;
        }
        p = e == std::string::npos ? kontaK.size() : e + 1;
    }
    // Moves on by at least one row, because the heading to the left takes up a line even when
    // there are no accounts: two rows give 10, none gives 5.
    y += 5.0 * (n > 0 ? n : 1);
    line("UwagiKsg", "Uwagi księgowe:", header_.getUwagiKsg());
    line("Rok", "Rok obrachunkowy:", std::to_string(header_.getRok()));
    line("Nrb", "Nr rachunku bankowego:", numerRachunku(header_.getIdKW()));
    t.Height = y + 2;
    prn::ReportBand& c = r->AddBand(prn::BandType::rbChild, "ChildBand", 8);
    prn::ReportControl& lista = c.AddLabel("laListaWlasc", 0, 2, 180, "Lista właścicieli konta");
    lista.Font.Bold = true;
    // Linked as a child so that the list heading follows the title band directly, before the owner
    // rows.
    t.ChildBand = &c;
    prn::ReportBand& d = r->AddBand(prn::BandType::rbDetail, "DetailBand", 5);
    // Without a dataset there is nothing to evaluate OSOBA against, so the detail band stays
    // empty.
    if (owners_)
        d.AddExpr("exOsoba", 4, 0, 176, "OSOBA");
    pageFooter(*r);
    return r;
}

// Landscape, because the twelve columns add up to 267, which is also the width of the title. A
// change to one column's width has to be made up in another to keep the table inside that width.
std::unique_ptr<prn::Report> T_WydrSerFRM::buildKsieg()
{
    auto r = std::make_unique<prn::Report>("m_KsiegQR");
    r->Page.Orientation = prn::Orientation::poLandscape;
    r->Font.Size = 7;
    r->DataSet = postings_;
    prn::ReportBand& t = r->AddBand(prn::BandType::rbTitle, "TitleBand", 9);
    prn::ReportControl& tytul = t.AddLabel("laTytul", 0, 1, 267, "Lista Księgowań");
    tytul.Font.Size = 11;
    tytul.Font.Bold = true;
    struct Kolumna {
        const char* naglowek;
        const char* pole;
        double szer;
        bool kwota;
    };
    const Kolumna kolumny[] = {
        {"Data ksg.", "DATA_KSG", 18, false}, {"Typ", "NAZTYP", 18, false},
        {"Forma/Rodzaj", "NAZFORMY", 24, false}, {"Rata", "RATA", 9, false},
        {"Kwota", "KWOTA", 24, true}, {"Data wyk.", "DATA_WYK", 18, false},
        {"Nr wpłaty", "NUMER_WPL", 15, false}, {"Dotyczy", "BIEZNAZ", 22, false},
        {"Status", "STATUS", 11, false}, {"Zobowiązanie", "WYMIAR", 34, false},
        {"Operator", "NAZ_OPER", 24, false}, {"Uwagi", "NOTES", 50, false},
    };
    prn::ReportBand& h = r->AddBand(prn::BandType::rbColumnHeader, "ColumnHeader", 5);
    prn::ReportBand& d = r->AddBand(prn::BandType::rbDetail, "DetailBand", 4.5);
    double x = 0;
    for (const Kolumna& k : kolumny) {
        prn::ReportControl& n = h.AddLabel(std::string("la") + k.pole, x, 0.5, k.szer - 1, k.naglowek);
        n.Font.Bold = true;
        // Amounts are right-aligned, so their column is cut by 3 instead of 1 to keep the figures
        // off the next one: KWOTA starts at 69 and is 21 wide, ending at 90, and the next column
        // begins at 93.
        if (k.kwota)
            n.Width = k.szer - 3;
        // Without postings the report still prints its title and column headings.
        if (postings_) {
            prn::ReportControl& f = d.AddDBText(std::string("db") + k.pole, x, 0, k.kwota ? k.szer - 3 : k.szer - 1, k.pole);
            if (k.kwota) {
                f.Mask = kFormatKwoty;
                f.Alignment = ui::Alignment::Right;
                n.Alignment = ui::Alignment::Right;
            }
        }
        x += k.szer;
    }
    pageFooter(*r);
    return r;
}

// Builds the arrears table with a totals row. The column widths add up to 180, the width of the
// title, and the totals use the same x and width as their columns, so the figures line up.
std::unique_ptr<prn::Report> T_WydrSerFRM::buildZal()
{
    auto r = std::make_unique<prn::Report>("m_ZalQR");
    r->DataSet = arrears_;
    prn::ReportBand& t = r->AddBand(prn::BandType::rbTitle, "TitleBand", 9);
    prn::ReportControl& tytul = t.AddLabel("laTytul", 0, 1, 180, "Lista Zaległości");
    tytul.Font.Size = 11;
    tytul.Font.Bold = true;
    struct Kolumna {
        const char* naglowek;
        const char* wyrazenie;
        double szer;
        bool kwota;
    };
    const Kolumna kolumny[] = {
        {"Zobowiązanie", "NAZ_ZOBOW", 34, false}, {"Data nal. ods.", "cZal.DATA_WYK", 20, false},
        {"Rata", "cZal.RATA", 10, false},         {"Kwota", "cZal.KWOTA", 22, true},
        {"Odsetki", "cZal.ODSETKI", 22, true},     {"Razem", "cZal.RAZEM_NAL", 22, true},
        {"Uwagi", "cZal.UWAGI", 50, false},
    };
    prn::ReportBand& h = r->AddBand(prn::BandType::rbColumnHeader, "ColumnHeader", 5);
    prn::ReportBand& d = r->AddBand(prn::BandType::rbDetail, "DetailBand", 4.5);
    prn::ReportBand& s = r->AddBand(prn::BandType::rbSummary, "SummaryBand", 6);
    s.AddLabel("laRazem", 0, 1, 30, "Razem: ");
    double x = 0;
    int i = 0;
    for (const Kolumna& k : kolumny) {
        // Controls are named by column index, since the entries hold expressions with a dot in
        // them and not plain field names.
        const std::string nazwa = std::to_string(i++);
        prn::ReportControl& n = h.AddLabel("laKol" + nazwa, x, 0.5, k.szer - 1, k.naglowek);
        n.Font.Bold = true;
        if (arrears_) {
            std::string pole = k.wyrazenie;
            // Drops the dataset prefix to get a field name: cZal.KWOTA becomes KWOTA, while
            // NAZ_ZOBOW has no prefix and stays as it is. Both the field control and the SUM
            // expression use the result.
            if (pole.rfind("cZal.", 0) == 0)
                pole = pole.substr(5);
            prn::ReportControl& f = d.AddDBText("dbKol" + nazwa, x, 0, k.szer - 1, pole);
            if (k.kwota) {
                f.Mask = kMaskaKwoty;
                f.Alignment = ui::Alignment::Right;
                prn::ReportControl& suma = s.AddExpr("exSuma" + nazwa, x, 1, k.szer - 1, "SUM(" + pole + ")");
                suma.Mask = kMaskaKwoty;
                suma.Alignment = ui::Alignment::Right;
            }
        }
        x += k.szer;
    }
    pageFooter(*r);
    return r;
}

// Prints the table made by setKonto as two halves side by side: payments on the left, amounts due
// on the right. Unlike the other lists it gives each column an explicit x, because the left half
// ends at 90 and the right one begins at 92 under its own heading.
std::unique_ptr<prn::Report> T_WydrSerFRM::buildRaty()
{
    auto r = std::make_unique<prn::Report>("m_RatyQR");
    r->DataSet = m_RatyCD.get();
    prn::ReportBand& t = r->AddBand(prn::BandType::rbTitle, "TitleBand", 9);
    prn::ReportControl& tytul = t.AddLabel("laTytul", 0, 1, 180, "Lista Rat");
    tytul.Font.Size = 11;
    tytul.Font.Bold = true;
    prn::ReportBand& h = r->AddBand(prn::BandType::rbColumnHeader, "ColumnHeader", 10);
    h.AddLabel("laWplacono", 0, 0, 90, "Wpłacono").Font.Bold = true;
    h.AddLabel("laDoZaplaty", 92, 0, 88, "Do zapłacenia").Font.Bold = true;
    struct Kolumna {
        const char* naglowek;
        const char* pole;
        double x, szer;
        bool kwota;
        const char* suffix;
    };
    const Kolumna kolumny[] = {
        {"Rata", "RATA", 0, 10, false, ""},          {"Typ", "TYPW", 10, 12, false, ""},
        {"Data", "DATA_WPL", 22, 20, false, ""},     {"Kwota", "KWOTA", 42, 24, true, ""},
        {"Nadpłaty", "NADPL", 66, 24, true, " "},    {"Typ", "TYPZ", 92, 12, false, ""},
        {"Data", "DATA_DO_ZAP", 104, 20, false, ""}, {"Kwota", "KWOTA_DZ", 124, 26, true, ""},
        {"Pozostało", "POZOSTALO", 150, 30, true, ""},
    };
    // Groups by instalment number, so rows of one instalment for different liabilities can share a
    // subtotal.
    prn::ReportBand& grupa = r->AddGroup("GroupRata", "RATA", 0, "GroupFooter", 5);
    prn::ReportBand& d = r->AddBand(prn::BandType::rbDetail, "DetailBand", 4.5);
    for (const Kolumna& k : kolumny) {
        prn::ReportControl& n = h.AddLabel(std::string("la") + k.pole, k.x, 5, k.szer - 1, k.naglowek);
        n.Font.Bold = true;
        prn::ReportControl& f = d.AddDBText(std::string("db") + k.pole, k.x, 0, k.szer - 1, k.pole);
        if (k.kwota) {
            // The suffix becomes part of the mask; the overpayment column uses a space to hold its
            // figures off the right half.
            f.Mask = std::string(kMaskaKwoty) + k.suffix;
            f.Alignment = ui::Alignment::Right;
            n.Alignment = ui::Alignment::Right;
            prn::ReportControl& s = grupa.FooterBand->AddExpr(std::string("exSuma") + k.pole, k.x, 0.5, k.szer - 1,
                                                                std::string("SUM(") + k.pole + ")");
            s.Mask = std::string(kMaskaKwoty) + k.suffix;
            s.Alignment = ui::Alignment::Right;
        }
    }
    // The counter decides whether a subtotal is worth printing. It starts at 0 with the report,
    // goes up after each detail row and is cleared by the footer even when that is not printed. An
    // instalment with two rows reaches 2 and gets its subtotal; one with a single row stays at 1
    // and does not. The handlers capture this form, so it must exist while the report is being
    // prepared.
    r->BeforePrint = [this](prn::Report&, bool&) { rowsInGroup_ = 0; };
    d.AfterPrint = [this](prn::ReportBand&, bool) { ++rowsInGroup_; };
    grupa.FooterBand->BeforePrint = [this](prn::ReportBand&, bool& print) {
        print = rowsInGroup_ > 1;
        rowsInGroup_ = 0;
    };
    pageFooter(*r);
    return r;
}

// The summary has no dataset: all its figures are labels in the title band, placed with a running
// y, and the band's height is set at the end as on the owner page.
std::unique_ptr<prn::Report> T_WydrSerFRM::buildPods()
{
    auto r = std::make_unique<prn::Report>("m_PodsQR");
    prn::ReportBand& t = r->AddBand(prn::BandType::rbTitle, "TitleBand", 0);
    prn::ReportControl& tytul = t.AddLabel("laTytul", 0, 1, 180, "Podsumowanie");
    tytul.Font.Size = 11;
    tytul.Font.Bold = true;
    double y = 9;
    int i = 0;
    // Groups and rows share the counter i, which keeps control names unique: the first group is
    // laGrupa0 and its first row is laPoz1 with vaPoz1.
    auto grupa = [&](const std::string& nazwa) {
        y += 2;
        t.AddLabel("laGrupa" + std::to_string(i++), 0, y, 120, nazwa).Font.Bold = true;
        y += 6;
    };
    auto wiersz = [&](const std::string& etykieta, core::Currency v) {
        t.AddLabel("laPoz" + std::to_string(i), 6, y, 70, etykieta);
        // The increment belongs here and not on the label above, so that both controls of a row
        // carry the same number.
        prn::ReportControl& k = t.AddLabel("vaPoz" + std::to_string(i++), 80, y, 40, kwotaKarty(v));
        k.Alignment = ui::Alignment::Right;
        y += 5;
    };
    // Used only for the rows of types P and Z, which print without a sign; the other rows keep the
    // sign of their sums.
    auto abs = [](core::Currency v) { return v < core::Currency() ? -v : v; };
    konta::TKonto* k = konto_;
    grupa("Bilans lat ubiegłych");
    // With no account set the group headings still print, with no rows beneath them.
    if (k) {
        wiersz("Saldo Pocz.", k->m_SaldoZal.SumaTyp('S'));
        wiersz("Przypisy do salda", abs(k->m_SaldoZal.SumaTyp('P')));
        wiersz("Odpisy z salda", k->m_SaldoZal.SumaTyp('O'));
        wiersz("Umorzenia zal.", k->m_UmorzeniaZal.Suma());
        wiersz("Wpłaty zaległe", k->m_SaldoZal.SumaTyp('W'));
        wiersz("Zwroty zaległe", abs(k->m_SaldoZal.SumaTyp('Z')));
        wiersz("Bilans salda ub. lata", k->m_SaldoZal.Suma());
    }
    grupa("Bilans tegoroczny");
    if (k) {
        wiersz("Przypisy", k->m_PrzypisyBiez.Suma());
        wiersz("Odpisy", k->m_OdpisyBiez.Suma());
        wiersz("Umorzenia", k->m_UmorzeniaBiez.Suma());
        wiersz("Wpłaty", k->WplatyBiezace());
        wiersz("Zwroty", k->m_ZwrotyBiez.Suma());
        wiersz("Odsetki", k->m_Odsetki.Suma());
        wiersz("Koszty", k->m_Koszty.Suma());
        // Two separate groups of the account are shown as one figure.
        wiersz("Opłata prolongacyjna", k->m_OplatyProl.Suma() + k->m_OplatyRestr.Suma());
        wiersz("Saldo dnia b.r.", k->SaldoDnia());
        wiersz("Saldo końcowe", k->SaldoKoncowe());
    }
    grupa("Opłaty i księgowania oczekujące");
    if (k) {
        wiersz("Przypisy oczekujące", k->m_PrzypisyOcz.Suma());
        wiersz("Odpisy oczekujące", k->m_OdpisyOcz.Suma());
    }
    y += 4;
    t.AddLabel("laKoniec", 0, y, 180, "<<Koniec wydruku>>").Alignment = ui::Alignment::Center;
    t.Height = y + 6;
    pageFooter(*r);
    return r;
}

// The owner page comes first and the summary last whatever the flags; the three lists between them
// depend on sections_. The reports stay in the vector until the pages have been copied out, since
// Prepare returns a reference.
prn::PageList T_WydrSerFRM::compose()
{
    std::vector<std::unique_ptr<prn::Report>> raporty;
    raporty.push_back(buildWlasc());
    if (sections_ & wsKsiegowania)
        raporty.push_back(buildKsieg());
    if (sections_ & wsZaleglosci)
        raporty.push_back(buildZal());
    if (sections_ & wsRaty)
        raporty.push_back(buildRaty());
    raporty.push_back(buildPods());
    prn::PageList wynik;
    wynik.Title = header_.getTytul();
    for (auto& r : raporty) {
        // A dataset may stand on any row when printing starts, so it is moved to the first one.
        // One that is missing or closed is left alone, as First needs an open dataset.
        if (r->DataSet && r->DataSet->Active())
            r->DataSet->First();
        const prn::PageList& strony = r->Prepare();
        wynik.Pages.insert(wynik.Pages.end(), strony.Pages.begin(), strony.Pages.end());
    }
    return wynik;
}

// Composes the pages anew on each call, so they follow the account, header and sections set at
// that moment.
void T_WydrSerFRM::print() { prn::PreviewForm::Preview(compose(), true); }

}  // namespace obgui
