/*
 * Builds a register listing in which each fee takes three text lines, and sums the fees while they
 * print. The detail band's BeforePrint decides whether the row shows and sets its channel mark;
 * its AfterPrint adds the row to sums_, which the summary band turns into captions at the end.
 * Channel names, marks and footer labels come from the kRegisterChannels table, shared with the
 * extended listing.
 */
#include "TRP_WykazOS.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
constexpr double kLpOS = 0, wLpOS = 10, kNrOS = 11, wNrOS = 16, kKwotaOS = 28, wKwotaOS = 26, kOdsOS = 55, wOdsOS = 22, kNazwaOS = 80;
constexpr double kTypOS = 24, kOpisOS = 32;
constexpr double kSumLabelOS = 0, wSumLabelOS = 60, kSumOS = 62, wSumOS = 28, kSumOdsOS = 92, wSumOdsOS = 24;
}  // namespace

TRP_WykazOS::TRP_WykazOS() : T_ReportForm("qrWykazOS")
{
    setTitle("WYKAZ VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 15;
    ch.AddLabel("lbLp", kLpOS, 0, wLpOS, "LP");
    ch.AddLabel("lbNrTyt", kNrOS, 0, wNrOS, "Nr opł.");
    ch.AddLabel("lbKwotaTyt", kKwotaOS, 0, wKwotaOS, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbOdsetkiTyt", kOdsOS, 0, wOdsOS, "ODSETKI").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbNazwaTyt", kNazwaOS, 0, w - kNazwaOS, "Nazwa płatnika");
    ch.AddLabel("lbAdresTyt", kNazwaOS, 4.5, w - kNazwaOS, "Adres płatnika");
    ch.AddLabel("lbNazOplTyt", kLpOS, 9, kTypOS - 1, "Nazwa opłaty");
    ch.AddLabel("lbTypTyt", kTypOS, 9, kOpisOS - kTypOS, "Typ");
    ch.AddLabel("lbOpisTyt", kOpisOS, 9, w - kOpisOS, "Opis Velmora");
    ch.AddShape("shLinia", 0, 14.3, w, 0.3, prn::ShapeKind::qrsHorLine);

    // The three text lines sit at 0, 4.5 and 9, with the dividing rule at 13.6, just inside the 14
    // units of the detail band.
    addBodyBands(14, 62);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLpOS, 0, wLpOS, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNrOS, 0, wNrOS, "LP").Alignment = ui::Alignment::Right;
    for (auto [name, field, left, width] : {std::tuple{"dbKwota", "KWOTA", kKwotaOS, wKwotaOS},
                                            std::tuple{"dbOdsetki", "ODSETKI", kOdsOS, wOdsOS}}) {
        prn::ReportControl& c = d.AddDBText(name, left, 0, width, field);
        c.Mask = "####,###,##0.00";
        c.Alignment = ui::Alignment::Right;
        c.Font.Bold = true;
    }
    d.AddDBText("dbNazwa", kNazwaOS, 0, w - kNazwaOS, "NAZWA");
    d.AddDBText("dbNazOplaty", kLpOS, 4.5, kNazwaOS - 2, "NAZ_OPLATY");
    d.AddDBText("dbAdres", kNazwaOS, 4.5, w - kNazwaOS, "ADRES");
    d.AddDBText("dbData", kLpOS, 9, kTypOS - 1, "DATA");
    prn::ReportControl& mark = d.AddLabel("lbTyp", kTypOS, 9, kOpisOS - kTypOS, "");
    d.AddDBText("dbOpis", kOpisOS, 9, w - kOpisOS, "OPIS");
    d.AddShape("shLiniaPoz", 0, 13.6, w, 0.1, prn::ShapeKind::qrsHorLine);
    // In summary-only mode the row is refused before its mark is worked out. The adding is in
    // AfterPrint, so it does not depend on this choice.
    d.BeforePrint = [this, &mark](prn::ReportBand&, bool& print) {
        if (summaryOnly_) {
            print = false;
            return;
        }
        const int i = registerChannelIndex(dataSet()->FieldByName("DOKUMENT").AsString());
        // A negative index means that the DOKUMENT code is not in the table; the mark is then
        // blank, which also clears the one left by the previous row.
        mark.Caption = i < 0 ? std::string() : kRegisterChannels[i].mark;
    };
    d.AfterPrint = [this](prn::ReportBand&, bool) {
        data::DataSet* ds = dataSet();
        // Refunds are told apart by ZWROT equal to 1. The flag goes to add() with the amounts and
        // the channel code, and the split between total, channels and refunds is made there.
        sums_.add(currencyOf(ds->FieldByName("KWOTA")), currencyOf(ds->FieldByName("ODSETKI")),
                  ds->FieldByName("ZWROT").AsInteger() == 1, ds->FieldByName("DOKUMENT").AsString());
    };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazemTyt", kSumLabelOS, 1, wSumLabelOS, "RAZEM KWOTA VELMORA, w tym:").Font.Bold = true;
    prn::ReportControl& tot = rightLabel(s, "lbRazem", kSumOS, 1, wSumOS);
    prn::ReportControl& ods = rightLabel(s, "lbRazemOdsetki", kSumOdsOS, 1, wSumOdsOS);
    tot.Font.Bold = ods.Font.Bold = true;
    double y = 6.5;
    // One line per table entry, 4.5 apart from 6.5 down. The refund line follows at 8 + 4.5 * n,
    // so nine channels would put it at 48.5; the summary band is 62 high, which limits how far the
    // table can grow.
    for (int i = 0; i < kRegisterChannelCount; ++i, y += 4.5) {
        const std::string code(1, kRegisterChannels[i].code);
        s.AddLabel("lbKanalTyt" + code, kSumLabelOS + 4, y, wSumLabelOS - 4, kRegisterChannels[i].listLine);
        // The name ends in the channel's code because BeforePrint finds the label again by that
        // name. Both places must build it alike.
        rightLabel(s, "lbKanal" + code, kSumOS, y, wSumOS);
    }
    y += 1.5;
    s.AddLabel("lbZwrotyTyt", kSumLabelOS, y, wSumLabelOS, "łączna kwota zwrotów").Font.Bold = true;
    prn::ReportControl& zwr = rightLabel(s, "lbZwroty", kSumOS, y, wSumOS);
    zwr.Font.Bold = true;
    s.BeforePrint = [this, &tot, &ods, &zwr, &s](prn::ReportBand&, bool&) {
        tot.Caption = amount(sums_.total);
        ods.Caption = amount(sums_.odsetki);
        zwr.Caption = amount(sums_.zwroty);
        for (int i = 0; i < kRegisterChannelCount; ++i)
            s.FindControl(std::string("lbKanal") + kRegisterChannels[i].code)->Caption = amount(sums_.channel[i]);
    };
}

// Starts each run with empty sums, so that a repeated run does not count the rows twice.
void TRP_WykazOS::beforeRun()
{
    sums_ = RegisterChannelSums{};
}
