/*
 * Lays out a payer list once, in the constructor, and leaves the row values to print time. Bound
 * controls read the current row themselves, while the detail band's BeforePrint fills the two
 * labels whose text has to be computed. The report keeps no totals, so it has nothing to reset
 * between runs.
 */
#include "TRP_ListaKtrh.h"

#include "TWykazKontrah.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
constexpr double kLpKtrh = 0, wLpKtrh = 12, kOspKtrh = 13, wOspKtrh = 18, kNazwaKtrh = 32, wNazwaKtrh = 70, kAdresKtrh = 103;
}

TRP_ListaKtrh::TRP_ListaKtrh() : T_ReportForm("qrListaKtrh")
{
    setTitle("LISTA STAŁYCH PŁATNIKÓW");
    const double w = pageWidth();
    const double wAdres = w - kAdresKtrh;
    prn::ReportBand& ch = *baColHeader;
    ch.Frame.DrawTop = ch.Frame.DrawBottom = true;
    struct Col {
        const char* name;
        const char* caption;
        double left, width;
        ui::Alignment align;
    };
    for (const Col& c : {Col{"lbLp", "LP", kLpKtrh, wLpKtrh, ui::Alignment::Right},
                         Col{"lbOsPrawna", "Os. prawna", kOspKtrh, wOspKtrh, ui::Alignment::Center},
                         Col{"lbNazwaTyt", "Nazwa (nazwisko i imię)", kNazwaKtrh, wNazwaKtrh, ui::Alignment::Left},
                         Col{"lbAdresTyt", "Adres", kAdresKtrh, wAdres, ui::Alignment::Left}}) {
        prn::ReportControl& l = ch.AddLabel(c.name, c.left, 0.5, c.width, c.caption);
        l.Alignment = c.align;
        l.Font.Bold = true;
    }
    // The rules stand in the one-unit gaps between columns, at 12.5, 31.5 and 102.5. The truncated
    // position makes each name distinct: shPion12, shPion31, shPion102.
    for (double x : {kOspKtrh - 0.5, kNazwaKtrh - 0.5, kAdresKtrh - 0.5})
        ch.AddShape("shPion" + std::to_string(int(x)), x, 0, 0.2, 6, prn::ShapeKind::qrsVertLine);

    addBodyBands(8.5, 0);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLpKtrh, 0.5, wLpKtrh, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    prn::ReportControl& osp = d.AddLabel("lbTak", kOspKtrh, 0.5, wOspKtrh, "");
    osp.Alignment = ui::Alignment::Center;
    prn::ReportControl& nazwa = d.AddDBText("dbNazwa", kNazwaKtrh, 0.5, wNazwaKtrh, "NAZWA");
    nazwa.WordWrap = true;
    nazwa.Height = 8;
    prn::ReportControl& adres = d.AddLabel("lbAdres", kAdresKtrh, 0.5, wAdres, "");
    adres.WordWrap = true;
    adres.Height = 8;
    for (double x : {kOspKtrh - 0.5, kNazwaKtrh - 0.5, kAdresKtrh - 0.5})
        d.AddShape("shPionD" + std::to_string(int(x)), x, 0, 0.2, 8.5, prn::ShapeKind::qrsVertLine);
    // Runs long after the constructor has returned, so it may hold references to the controls but
    // not to locals such as w.
    d.BeforePrint = [this, &osp, &adres](prn::ReportBand&, bool&) {
        data::DataSet& ds = *dataSet();
        // The field flags a natural person while the column asks for a legal one, so the test is
        // inverted: "N" prints "TAK", and anything else, an empty value included, prints "nie".
        osp.Caption = ds.FieldByName("OS_FIZYCZNA").AsString() == "N" ? "TAK" : "nie";
        adres.Caption = TWykazKontrah::addressText(ds);
    };
}
