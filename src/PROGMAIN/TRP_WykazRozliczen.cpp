#include "TRP_WykazRozliczen.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kMask = "#########,##0.00;-#########,##0.00;0.00";
constexpr double kData = 0, wData = 24, kKwota = 26, wKwota = 34, kOpis = 64;
}  // namespace

TRP_WykazRozliczen::TRP_WykazRozliczen() : T_ReportForm("qrWykazRozliczen")
{
    setTitle("ZESTAWIENIE ROZLICZEŃ VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.AddLabel("lbDataTyt", kData, 0, wData, "Data").Alignment = ui::Alignment::Center;
    ch.AddLabel("lbKwotaTyt", kKwota, 0, wKwota, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbUwagiTyt", kOpis, 0, w - kOpis, "Opis rozliczenia");
    ch.AddShape("shLinia", 0, 5.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    addBodyBands(5, 7);
    prn::ReportBand& d = *baDetail;
    d.AddDBText("dbData", kData, 0.5, wData, "DATA").Alignment = ui::Alignment::Center;
    prn::ReportControl& kwota = d.AddDBText("dbKwota", kKwota, 0.5, wKwota, "KWOTA");
    kwota.Mask = kMask;
    kwota.Alignment = ui::Alignment::Right;
    d.AddDBText("dbUwagi", kOpis, 0.5, w - kOpis, "UWAGI");
    d.AfterPrint = [this](prn::ReportBand&, bool) { total_ += currencyOf(dataSet()->FieldByName("KWOTA")); };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazem", kData, 1, wData, "RAZEM").Font.Bold = true;
    prn::ReportControl& tot = s.AddLabel("lbKwotaRazem", kKwota, 1, wKwota, "");
    tot.Alignment = ui::Alignment::Right;
    tot.Font.Bold = true;
    s.BeforePrint = [this, &tot](prn::ReportBand&, bool&) { tot.Caption = amount(total_, kMask); };
}

void TRP_WykazRozliczen::beforeRun() { total_ = core::Currency(); }
