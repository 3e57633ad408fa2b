/*
 * Builds the landscape register listing, with four text lines per fee and a footer of totals,
 * refunds and channel sums. The constructor fixes the layout; at print time the detail band sets
 * the channel mark before a row and adds the row to sums_ after it, and the summary band reads
 * sums_ last. Channel data comes from the shared kRegisterChannels table, but the footer lines
 * follow this report's own order in kFooterOrderRO.
 */
#include "TRP_WykazRO.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
// Separate patterns for positive, negative and zero amounts, so a zero total prints as 0.00 and a
// negative one keeps its minus sign.
const char* kSumMaskRO = "#########,##0.00;-#########,##0.00;0.00";
const char* kMaskRO = "####,###,##0.00";
// Each column is a left edge and a width. A column's left edge plus its width must stay below the
// next left edge: 25 + 84 = 109, before 111.
constexpr double kLpRO = 0, wLpRO = 8, kNrRO = 9, wNrRO = 14, kNazwaRO = 25, wNazwaRO = 84, kPodstRO = 111, wPodstRO = 30;
constexpr double kNalRO = 143, wNalRO = 26, kKwotaRO = 171, wKwotaRO = 26, kOdsRO = 199, wOdsRO = 20, kNrDokRO = 222;
// Footer lines, in the order they print.
const char kFooterOrderRO[] = {'K', 'P', 'W', 'B', 'Z', 'A', 'U', 'N', 'I'};
}  // namespace

TRP_WykazRO::TRP_WykazRO() : T_ReportForm("qrWykazRO")
{
    // Comes before pageWidth() is read, because the last column starts at 222 and takes whatever
    // width remains.
    setLandscape();
    setTitle("ROZSZERZONY WYKAZ VELMORA");
    const double w = pageWidth();
    const double wNrDok = w - kNrDokRO;
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 15;
    ch.AddLabel("lbLp", kLpRO, 0, wLpRO, "LP");
    ch.AddLabel("lbNrTyt", kNrRO, 0, wNrRO, "Nr opł.");
    ch.AddLabel("lbDataRejTyt", kLpRO, 4.5, kNazwaRO - 1, "Data rejestr.");
    ch.AddLabel("lbDataDokTyt", kLpRO, 9, kNazwaRO - 1, "Data dokum.");
    ch.AddLabel("lbNazwaTyt", kNazwaRO, 0, wNazwaRO, "Nazwa płatnika");
    ch.AddLabel("lbAdresTyt", kNazwaRO, 4.5, wNazwaRO, "Adres płatnika");
    ch.AddLabel("lbTypTyt", kNazwaRO, 9, 8, "Typ");
    ch.AddLabel("lbRodzajTyt", kNazwaRO + 9, 9, wNazwaRO - 9, "Rodzaj opłaty");
    // Widened by 10 to the left for the long caption, while the right edge stays at 101 + 40 =
    // 141, the same as that of the figures below (111 + 30).
    rightLabel(ch, "lbPodstawaTyt", kPodstRO - 10, 0, wPodstRO + 10, "Podstawa obliczenia opłaty");
    rightLabel(ch, "lbStawkaProcTyt", kPodstRO - 10, 4.5, wPodstRO + 10, "Stawka (% lub kwota)");
    // Spans the rate and amount columns together, from 143 to 197, as a common heading for the two
    // captions under it.
    prn::ReportControl& nal = ch.AddLabel("lbNaleznaTyt", kNalRO, 0, kKwotaRO + wKwotaRO - kNalRO, "NALEŻNA OPŁATA");
    nal.Alignment = ui::Alignment::Center;
    nal.Font.Bold = true;
    rightLabel(ch, "lbStawkaTyt", kNalRO, 4.5, wNalRO, "Stawka");
    rightLabel(ch, "lbKwotaTyt", kKwotaRO, 4.5, wKwotaRO, "Kwota");
    rightLabel(ch, "lbOdsetkiTyt", kOdsRO, 0, wOdsRO, "Odsetki");
    ch.AddLabel("lbNrDokTyt", kNrDokRO, 0, wNrDok, "Nr dokumentu");
    ch.AddLabel("lbUwagiTyt", kNrDokRO, 4.5, wNrDok, "Uwagi");
    ch.AddShape("shLinia", 0, 14.3, w, 0.3, prn::ShapeKind::qrsHorLine);

    addBodyBands(18.5, 62);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLpRO, 0, wLpRO, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNrRO, 0, wNrRO, "LP").Alignment = ui::Alignment::Right;
    d.AddDBText("dbData", kLpRO, 4.5, kNazwaRO - 1, "DATA");
    d.AddDBText("dbDataDok", kLpRO, 9, kNazwaRO - 1, "DATA_DOK");
    d.AddDBText("dbNazwa", kNazwaRO, 0, wNazwaRO, "NAZWA");
    d.AddDBText("dbAdres", kNazwaRO, 4.5, wNazwaRO, "ADRES");
    prn::ReportControl& mark = d.AddLabel("lbTyp", kNazwaRO, 9, 8, "");
    d.AddDBText("dbNazOplaty", kNazwaRO + 9, 9, wNazwaRO - 9, "NAZ_OPLATY");
    struct Money {
        const char* name;
        const char* field;
        double left, top, width;
        bool bold;
    };
    // The calculation base and its rate share one column, one above the other at 0 and 4.5; the
    // other three amounts stand on the first line, in bold.
    for (const Money& m : {Money{"dbPodstawa", "PODSTAWA", kPodstRO, 0, wPodstRO, false},
                           Money{"dbStawka", "STAWKA", kPodstRO, 4.5, wPodstRO, false},
                           Money{"dbNalStawka", "NAL_STAWKA", kNalRO, 0, wNalRO, true},
                           Money{"dbKwota", "KWOTA", kKwotaRO, 0, wKwotaRO, true},
                           Money{"dbOdsetki", "ODSETKI", kOdsRO, 0, wOdsRO, true}}) {
        prn::ReportControl& c = d.AddDBText(m.name, m.left, m.top, m.width, m.field);
        c.Mask = kMaskRO;
        c.Alignment = ui::Alignment::Right;
        c.Font.Bold = m.bold;
    }
    d.AddDBText("dbNumerDok", kNrDokRO, 0, wNrDok, "NUMERDOK");
    prn::ReportControl& opis = d.AddDBText("dbOpis", kNrDokRO, 4.5, wNrDok, "OPIS");
    // The description may wrap because it starts at 4.5 and has the rest of the 18.5 high band
    // below it to itself in this column.
    opis.WordWrap = true;
    d.AddShape("shLiniaPoz", 0, 18, w, 0.1, prn::ShapeKind::qrsHorLine);
    d.BeforePrint = [this, &mark](prn::ReportBand&, bool&) {
        const int i = registerChannelIndex(dataSet()->FieldByName("DOKUMENT").AsString());
        // An unknown channel code gives a negative index, which must not reach the table; the mark
        // is blanked instead of keeping the previous row's.
        mark.Caption = i < 0 ? std::string() : kRegisterChannels[i].mark;
    };
    // Adds the row as it is finished, so the sums are complete by the time the summary band asks
    // for them.
    d.AfterPrint = [this](prn::ReportBand&, bool) {
        data::DataSet* ds = dataSet();
        sums_.add(currencyOf(ds->FieldByName("KWOTA")), currencyOf(ds->FieldByName("ODSETKI")),
                  ds->FieldByName("ZWROT").AsInteger() == 1, ds->FieldByName("DOKUMENT").AsString());
    };

    prn::ReportBand& s = *baSummary;
    constexpr double kLabel = 0, wLabel = 70, kSum = 72, wSum = 30, kSumOds = 104, wSumOds = 26;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazemTyt", kLabel, 1, wLabel, "RAZEM KWOTA VELMORA, w tym:").Font.Bold = true;
    prn::ReportControl& tot = rightLabel(s, "lbRazem", kSum, 1, wSum);
    prn::ReportControl& ods = rightLabel(s, "lbRazemOdsetki", kSumOds, 1, wSumOds);
    tot.Font.Bold = ods.Font.Bold = true;
    s.AddLabel("lbZwrotyTyt", kLabel, 6, wLabel, "Łączna kwota zwrotów:").Font.Bold = true;
    prn::ReportControl& zwr = rightLabel(s, "lbZwroty", kSum, 6, wSum);
    zwr.Font.Bold = true;
    double y = 11.5;
    // Nine lines from 11.5, 4.5 apart, put the last one at 47.5, within the summary's 62. The
    // index is used untested, so each code in the list must exist in kRegisterChannels. The
    // reverse holds as well: BeforePrint looks up a label for each table entry, so a channel added
    // to the table needs its code in this list too.
    for (char code : kFooterOrderRO) {
        const int i = registerChannelIndex(std::string(1, code));
        s.AddLabel(std::string("lbKanalTyt") + code, kLabel + 4, y, wLabel - 4, kRegisterChannels[i].extendedLine);
        rightLabel(s, std::string("lbKanal") + code, kSum, y, wSum);
        y += 4.5;
    }
    s.BeforePrint = [this, &tot, &ods, &zwr, &s](prn::ReportBand&, bool&) {
        tot.Caption = amount(sums_.total, kSumMaskRO);
        ods.Caption = amount(sums_.odsetki, kSumMaskRO);
        zwr.Caption = amount(sums_.zwroty);
        // Walks the table order, not the printed order; the code in the label's name brings each
        // sum to its own line.
        for (int i = 0; i < kRegisterChannelCount; ++i)
            s.FindControl(std::string("lbKanal") + kRegisterChannels[i].code)->Caption = amount(sums_.channel[i]);
    };
}

// Empties the sums before the rows are read, so that each run reports its own rows alone.
void TRP_WykazRO::beforeRun()
{
    sums_ = RegisterChannelSums{};
}
