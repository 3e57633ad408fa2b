#include "TRP_ListaKtrh.h"

#include "TWykazKontrah.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
constexpr double kLp = 0, wLp = 12, kOsp = 13, wOsp = 18, kNazwa = 32, wNazwa = 70, kAdres = 103;
}

TRP_ListaKtrh::TRP_ListaKtrh() : T_ReportForm("qrListaKtrh")
{
    setTitle("LISTA STAŁYCH PŁATNIKÓW");
    const double w = pageWidth();
    const double wAdres = w - kAdres;
    prn::ReportBand& ch = *baColHeader;
    ch.Frame.DrawTop = ch.Frame.DrawBottom = true;
    struct Col {
        const char* name;
        const char* caption;
        double left, width;
        ui::Alignment align;
    };
    for (const Col& c : {Col{"lbLp", "LP", kLp, wLp, ui::Alignment::Right},
                         Col{"lbOsPrawna", "Os. prawna", kOsp, wOsp, ui::Alignment::Center},
                         Col{"lbNazwaTyt", "Nazwa (nazwisko i imię)", kNazwa, wNazwa, ui::Alignment::Left},
                         Col{"lbAdresTyt", "Adres", kAdres, wAdres, ui::Alignment::Left}}) {
        prn::ReportControl& l = ch.AddLabel(c.name, c.left, 0.5, c.width, c.caption);
        l.Alignment = c.align;
        l.Font.Bold = true;
    }
    for (double x : {kOsp - 0.5, kNazwa - 0.5, kAdres - 0.5})
        ch.AddShape("shPion" + std::to_string(int(x)), x, 0, 0.2, 6, prn::ShapeKind::qrsVertLine);

    addBodyBands(8.5, 0);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLp, 0.5, wLp, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    prn::ReportControl& osp = d.AddLabel("lbTak", kOsp, 0.5, wOsp, "");
    osp.Alignment = ui::Alignment::Center;
    prn::ReportControl& nazwa = d.AddDBText("dbNazwa", kNazwa, 0.5, wNazwa, "NAZWA");
    nazwa.WordWrap = true;
    nazwa.Height = 8;
    prn::ReportControl& adres = d.AddLabel("lbAdres", kAdres, 0.5, wAdres, "");
    adres.WordWrap = true;
    adres.Height = 8;
    for (double x : {kOsp - 0.5, kNazwa - 0.5, kAdres - 0.5})
        d.AddShape("shPionD" + std::to_string(int(x)), x, 0, 0.2, 8.5, prn::ShapeKind::qrsVertLine);
    d.BeforePrint = [this, &osp, &adres](prn::ReportBand&, bool&) {
        data::DataSet& ds = *dataSet();
        osp.Caption = ds.FieldByName("OS_FIZYCZNA").AsString() == "N" ? "TAK" : "nie";
        adres.Caption = TWykazKontrah::addressText(ds);
    };
}
