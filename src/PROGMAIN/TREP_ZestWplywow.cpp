#include "TREP_ZestWplywow.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kMaskWpl = "######,###,##0.00;-######,###,##0.00";
constexpr double kNazwaWpl = 0, wNazwaWpl = 80, kRazemWpl = 82, kZwrotyWpl = 115, kSaldoWpl = 148, wKwotaWpl = 32;

prn::ReportControl& money(prn::ReportBand& band, const std::string& name, double left, double top,
                          const std::string& caption = {})
{
    return T_ReportForm::rightLabel(band, name, left, top, wKwotaWpl, caption);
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
    ch.AddLabel("lbRodzajTyt", kNazwaWpl, 0, wNazwaWpl, "Rodzaj opłaty - rodzaj dokumentu");
    money(ch, "lbRazemTyt", kRazemWpl, 0, "Kwota opłaty");
    money(ch, "lbZwrotyTyt", kZwrotyWpl, 0, "Kwota zwrotów");
    money(ch, "lbSaldoTyt", kSaldoWpl, 0, "Saldo");
    ch.AddShape("shLinia", 0, 5.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    prn::ReportBand& group = qrRaport().AddGroup("QRGroup1", "ID_OPLATY", 6, "bdFoot", 6);
    group.Transparent = false;
    group.Color = ui::clSilver;
    prn::ReportControl& naz = group.AddDBText("dbNazOplaty", 1, 0.5, w - 2, "NAZ_OPLATY");
    naz.Font.Size = 10;
    prn::ReportBand& foot = *group.FooterBand;
    foot.AddShape("shLiniaGr", kRazemWpl, 0, w - kRazemWpl, 0.2, prn::ShapeKind::qrsHorLine);
    foot.AddLabel("lbRazemGr", kNazwaWpl + 4, 0.5, 40, "Razem").Font.Bold = true;
    prn::ReportControl& gRazem = money(foot, "lbRazemGrupa", kRazemWpl, 0.5);
    prn::ReportControl& gZwroty = money(foot, "lbZwrotyGrupa", kZwrotyWpl, 0.5);
    prn::ReportControl& gSaldo = money(foot, "lbSaldoGrupa", kSaldoWpl, 0.5);
    foot.BeforePrint = [this, &gRazem, &gZwroty, &gSaldo](prn::ReportBand&, bool&) {
        gRazem.Caption = amount(group_.razem, kMaskWpl);
        gZwroty.Caption = amount(group_.zwroty, kMaskWpl);
        gSaldo.Caption = amount(group_.razem - group_.zwroty, kMaskWpl);
    };
    foot.AfterPrint = [this](prn::ReportBand&, bool) { group_ = Sums{}; };

    addBodyBands(4.5, 8);
    prn::ReportBand& d = *baDetail;
    prn::ReportControl& nazDok = d.AddLabel("lbNazDok", kNazwaWpl + 4, 0, wNazwaWpl - 4, "");
    prn::ReportControl& razem = money(d, "lbRazem", kRazemWpl, 0);
    prn::ReportControl& zwroty = money(d, "lbWzwr", kZwrotyWpl, 0);
    prn::ReportControl& saldo = money(d, "lbSaldo", kSaldoWpl, 0);
    d.BeforePrint = [this, &nazDok, &razem, &zwroty, &saldo](prn::ReportBand&, bool& print) {
        data::DataSet* ds = dataSet();
        const core::Currency r = currencyOf(ds->FieldByName("RAZEM"));
        const core::Currency z = currencyOf(ds->FieldByName("WZWR"));
        nazDok.Caption = channelName(ds->FieldByName("DOKUMENT").AsString());
        razem.Caption = amount(r, kMaskWpl);
        zwroty.Caption = amount(z, kMaskWpl);
        saldo.Caption = amount(r - z, kMaskWpl);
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
    s.AddLabel("lbRazemWszystko", kNazwaWpl, 2, wNazwaWpl, "Razem dla całego zestawienia").Font.Bold = true;
    prn::ReportControl& tRazem = money(s, "lbRazemSuma", kRazemWpl, 2);
    prn::ReportControl& tZwroty = money(s, "lbZwrotySuma", kZwrotyWpl, 2);
    prn::ReportControl& tSaldo = money(s, "lbSaldoSuma", kSaldoWpl, 2);
    for (prn::ReportControl* c : {&tRazem, &tZwroty, &tSaldo})
        c->Font.Bold = true;
    s.BeforePrint = [this, &tRazem, &tZwroty, &tSaldo](prn::ReportBand&, bool&) {
        tRazem.Caption = amount(total_.razem, kMaskWpl);
        tZwroty.Caption = amount(total_.zwroty, kMaskWpl);
        tSaldo.Caption = amount(total_.razem - total_.zwroty, kMaskWpl);
    };
}

void TREP_ZestWplywow::beforeRun() { group_ = total_ = Sums{}; }
