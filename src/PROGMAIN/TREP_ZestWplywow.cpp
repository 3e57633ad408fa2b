#include "TREP_ZestWplywow.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kMask = "######,###,##0.00;-######,###,##0.00";
constexpr double kNazwa = 0, wNazwa = 80, kRazem = 82, kZwroty = 115, kSaldo = 148, wKwota = 32;

prn::ReportControl& money(prn::ReportBand& band, const std::string& name, double left, double top,
                          const std::string& caption = {})
{
    return T_ReportForm::rightLabel(band, name, left, top, wKwota, caption);
}
}  // namespace

std::string TREP_ZestWplywow::channelName(const std::string& dokument)
{
    static const std::pair<char, const char*> names[] = {
        {'A', "Import wyciągu"}, {'P', "Przelew bankowy"}, {'W', "Wpłata pocztowa"}, {'K', "Wpłata w kasie"},
        {'B', "Wpłata w banku"}, {'Z', "Znaki skarbowe"},  {'N', "Nota"},            {'I', "Inkasent"}};
    if (dokument.size() == 1)
        for (const auto& [code, name] : names)
            if (code == dokument[0])
                return name;
    return {};
}

TREP_ZestWplywow::TREP_ZestWplywow() : T_ReportForm("qrZestWplywow")
{
    setTitle("Zestawienie wpływów Velmora");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.AddLabel("lbRodzajTyt", kNazwa, 0, wNazwa, "Rodzaj opłaty - rodzaj dokumentu");
    money(ch, "lbRazemTyt", kRazem, 0, "Kwota opłaty");
    money(ch, "lbZwrotyTyt", kZwroty, 0, "Kwota zwrotów");
    money(ch, "lbSaldoTyt", kSaldo, 0, "Saldo");
    ch.AddShape("shLinia", 0, 5.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    prn::ReportBand& group = qrRaport().AddGroup("QRGroup1", "ID_OPLATY", 6, "bdFoot", 6);
    group.Transparent = false;
    group.Color = ui::clSilver;
    prn::ReportControl& naz = group.AddDBText("dbNazOplaty", 1, 0.5, w - 2, "NAZ_OPLATY");
    naz.Font.Size = 10;
    prn::ReportBand& foot = *group.FooterBand;
    foot.AddShape("shLiniaGr", kRazem, 0, w - kRazem, 0.2, prn::ShapeKind::qrsHorLine);
    foot.AddLabel("lbRazemGr", kNazwa + 4, 0.5, 40, "Razem").Font.Bold = true;
    prn::ReportControl& gRazem = money(foot, "lbRazemGrupa", kRazem, 0.5);
    prn::ReportControl& gZwroty = money(foot, "lbZwrotyGrupa", kZwroty, 0.5);
    prn::ReportControl& gSaldo = money(foot, "lbSaldoGrupa", kSaldo, 0.5);
    foot.BeforePrint = [this, &gRazem, &gZwroty, &gSaldo](prn::ReportBand&, bool&) {
        gRazem.Caption = amount(group_.razem, kMask);
        gZwroty.Caption = amount(group_.zwroty, kMask);
        gSaldo.Caption = amount(group_.razem - group_.zwroty, kMask);
    };
    foot.AfterPrint = [this](prn::ReportBand&, bool) { group_ = Sums{}; };

    addBodyBands(4.5, 8);
    prn::ReportBand& d = *baDetail;
    prn::ReportControl& nazDok = d.AddLabel("lbNazDok", kNazwa + 4, 0, wNazwa - 4, "");
    prn::ReportControl& razem = money(d, "lbRazem", kRazem, 0);
    prn::ReportControl& zwroty = money(d, "lbWzwr", kZwroty, 0);
    prn::ReportControl& saldo = money(d, "lbSaldo", kSaldo, 0);
    d.BeforePrint = [this, &nazDok, &razem, &zwroty, &saldo](prn::ReportBand&, bool& print) {
        data::DataSet* ds = dataSet();
        const core::Currency r = currencyOf(ds->FieldByName("RAZEM"));
        const core::Currency z = currencyOf(ds->FieldByName("WZWR"));
        nazDok.Caption = channelName(ds->FieldByName("DOKUMENT").AsString());
        razem.Caption = amount(r, kMask);
        zwroty.Caption = amount(z, kMask);
        saldo.Caption = amount(r - z, kMask);
        print = r != core::Currency();
    };
    d.AfterPrint = [this](prn::ReportBand&, bool) {
        data::DataSet* ds = dataSet();
        const core::Currency r = currencyOf(ds->FieldByName("RAZEM"));
        const core::Currency z = currencyOf(ds->FieldByName("WZWR"));
        group_.razem += r;
        group_.zwroty += z;
        total_.razem += r;
        total_.zwroty += z;
    };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0.5, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazemWszystko", kNazwa, 2, wNazwa, "Razem dla całego zestawienia").Font.Bold = true;
    prn::ReportControl& tRazem = money(s, "lbRazemSuma", kRazem, 2);
    prn::ReportControl& tZwroty = money(s, "lbZwrotySuma", kZwroty, 2);
    prn::ReportControl& tSaldo = money(s, "lbSaldoSuma", kSaldo, 2);
    for (prn::ReportControl* c : {&tRazem, &tZwroty, &tSaldo})
        c->Font.Bold = true;
    s.BeforePrint = [this, &tRazem, &tZwroty, &tSaldo](prn::ReportBand&, bool&) {
        tRazem.Caption = amount(total_.razem, kMask);
        tZwroty.Caption = amount(total_.zwroty, kMask);
        tSaldo.Caption = amount(total_.razem - total_.zwroty, kMask);
    };
}

void TREP_ZestWplywow::beforeRun() { group_ = total_ = Sums{}; }
