/*
 * Prints the settlements row by row and adds up their amounts on the way. The detail band shows
 * bound fields and, after each row, adds KWOTA to total_; the summary band puts that sum under the
 * same column. One mask serves both places, so zero and negative amounts look alike in the lines
 * and in the total.
 */
#include "TRP_WykazRozliczen.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kMaskRozl = "#########,##0.00;-#########,##0.00;0.00";
constexpr double kDataRozl = 0, wDataRozl = 24, kKwotaRozl = 26, wKwotaRozl = 34, kOpisRozl = 64;
}  // namespace

TRP_WykazRozliczen::TRP_WykazRozliczen() : T_ReportForm("qrWykazRozliczen")
{
    setTitle("ZESTAWIENIE ROZLICZEŃ VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.AddLabel("lbDataTyt", kDataRozl, 0, wDataRozl, "Data").Alignment = ui::Alignment::Center;
    ch.AddLabel("lbKwotaTyt", kKwotaRozl, 0, wKwotaRozl, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbUwagiTyt", kOpisRozl, 0, w - kOpisRozl, "Opis rozliczenia");
    ch.AddShape("shLinia", 0, 5.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    addBodyBands(5, 7);
    prn::ReportBand& d = *baDetail;
    d.AddDBText("dbData", kDataRozl, 0.5, wDataRozl, "DATA").Alignment = ui::Alignment::Center;
    prn::ReportControl& kwota = d.AddDBText("dbKwota", kKwotaRozl, 0.5, wKwotaRozl, "KWOTA");
    kwota.Mask = kMaskRozl;
    kwota.Alignment = ui::Alignment::Right;
    d.AddDBText("dbUwagi", kOpisRozl, 0.5, w - kOpisRozl, "UWAGI");
    // The sum is taken from the field, not from the formatted text.
    d.AfterPrint = [this](prn::ReportBand&, bool) { total_ += currencyOf(dataSet()->FieldByName("KWOTA")); };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazem", kDataRozl, 1, wDataRozl, "RAZEM").Font.Bold = true;
    prn::ReportControl& tot = s.AddLabel("lbKwotaRazem", kKwotaRozl, 1, wKwotaRozl, "");
    tot.Alignment = ui::Alignment::Right;
    tot.Font.Bold = true;
    // The caption is set here because total_ is still zero when the constructor creates the label.
    s.BeforePrint = [this, &tot](prn::ReportBand&, bool&) { tot.Caption = amount(total_, kMaskRozl); };
}

// A report object may be run more than once; the sum has to start again from zero.
void TRP_WykazRozliczen::beforeRun() { total_ = core::Currency(); }
