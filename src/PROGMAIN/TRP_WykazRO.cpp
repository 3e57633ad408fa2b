#include "TRP_WykazRO.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kSumMask = "#########,##0.00;-#########,##0.00;0.00";
const char* kMask = "####,###,##0.00";
constexpr double kLp = 0, wLp = 8, kNr = 9, wNr = 14, kNazwa = 25, wNazwa = 84, kPodst = 111, wPodst = 30;
constexpr double kNal = 143, wNal = 26, kKwota = 171, wKwota = 26, kOds = 199, wOds = 20, kNrDok = 222;
// Footer lines, in the order they print.
const char kFooterOrder[] = {'K', 'P', 'W', 'B', 'Z', 'A', 'U', 'N', 'I'};
}  // namespace

TRP_WykazRO::TRP_WykazRO() : T_ReportForm("qrWykazRO")
{
    setLandscape();
    setTitle("ROZSZERZONY WYKAZ VELMORA");
    const double w = pageWidth();
    const double wNrDok = w - kNrDok;
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 15;
    ch.AddLabel("lbLp", kLp, 0, wLp, "LP");
    ch.AddLabel("lbNrTyt", kNr, 0, wNr, "Nr opł.");
    ch.AddLabel("lbDataRejTyt", kLp, 4.5, kNazwa - 1, "Data rejestr.");
    ch.AddLabel("lbDataDokTyt", kLp, 9, kNazwa - 1, "Data dokum.");
    ch.AddLabel("lbNazwaTyt", kNazwa, 0, wNazwa, "Nazwa płatnika");
    ch.AddLabel("lbAdresTyt", kNazwa, 4.5, wNazwa, "Adres płatnika");
    ch.AddLabel("lbTypTyt", kNazwa, 9, 8, "Typ");
    ch.AddLabel("lbRodzajTyt", kNazwa + 9, 9, wNazwa - 9, "Rodzaj opłaty");
    rightLabel(ch, "lbPodstawaTyt", kPodst - 10, 0, wPodst + 10, "Podstawa obliczenia opłaty");
    rightLabel(ch, "lbStawkaProcTyt", kPodst - 10, 4.5, wPodst + 10, "Stawka (% lub kwota)");
    prn::ReportControl& nal = ch.AddLabel("lbNaleznaTyt", kNal, 0, kKwota + wKwota - kNal, "NALEŻNA OPŁATA");
    nal.Alignment = ui::Alignment::Center;
    nal.Font.Bold = true;
    rightLabel(ch, "lbStawkaTyt", kNal, 4.5, wNal, "Stawka");
    rightLabel(ch, "lbKwotaTyt", kKwota, 4.5, wKwota, "Kwota");
    rightLabel(ch, "lbOdsetkiTyt", kOds, 0, wOds, "Odsetki");
    ch.AddLabel("lbNrDokTyt", kNrDok, 0, wNrDok, "Nr dokumentu");
    ch.AddLabel("lbUwagiTyt", kNrDok, 4.5, wNrDok, "Uwagi");
    ch.AddShape("shLinia", 0, 14.3, w, 0.3, prn::ShapeKind::qrsHorLine);

    addBodyBands(18.5, 62);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLp, 0, wLp, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNr, 0, wNr, "LP").Alignment = ui::Alignment::Right;
    d.AddDBText("dbData", kLp, 4.5, kNazwa - 1, "DATA");
    d.AddDBText("dbDataDok", kLp, 9, kNazwa - 1, "DATA_DOK");
    d.AddDBText("dbNazwa", kNazwa, 0, wNazwa, "NAZWA");
    d.AddDBText("dbAdres", kNazwa, 4.5, wNazwa, "ADRES");
    prn::ReportControl& mark = d.AddLabel("lbTyp", kNazwa, 9, 8, "");
    d.AddDBText("dbNazOplaty", kNazwa + 9, 9, wNazwa - 9, "NAZ_OPLATY");
    struct Money {
        const char* name;
        const char* field;
        double left, top, width;
        bool bold;
    };
    for (const Money& m : {Money{"dbPodstawa", "PODSTAWA", kPodst, 0, wPodst, false},
                           Money{"dbStawka", "STAWKA", kPodst, 4.5, wPodst, false},
                           Money{"dbNalStawka", "NAL_STAWKA", kNal, 0, wNal, true},
                           Money{"dbKwota", "KWOTA", kKwota, 0, wKwota, true},
                           Money{"dbOdsetki", "ODSETKI", kOds, 0, wOds, true}}) {
        prn::ReportControl& c = d.AddDBText(m.name, m.left, m.top, m.width, m.field);
        c.Mask = kMask;
        c.Alignment = ui::Alignment::Right;
        c.Font.Bold = m.bold;
    }
    d.AddDBText("dbNumerDok", kNrDok, 0, wNrDok, "NUMERDOK");
    prn::ReportControl& opis = d.AddDBText("dbOpis", kNrDok, 4.5, wNrDok, "OPIS");
    opis.WordWrap = true;
    d.AddShape("shLiniaPoz", 0, 18, w, 0.1, prn::ShapeKind::qrsHorLine);
    d.BeforePrint = [this, &mark](prn::ReportBand&, bool&) {
        const int i = registerChannelIndex(dataSet()->FieldByName("DOKUMENT").AsString());
        mark.Caption = i < 0 ? std::string() : kRegisterChannels[i].mark;
    };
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
    for (char code : kFooterOrder) {
        const int i = registerChannelIndex(std::string(1, code));
        s.AddLabel(std::string("lbKanalTyt") + code, kLabel + 4, y, wLabel - 4, kRegisterChannels[i].extendedLine);
        rightLabel(s, std::string("lbKanal") + code, kSum, y, wSum);
        y += 4.5;
    }
    s.BeforePrint = [this, &tot, &ods, &zwr, &s](prn::ReportBand&, bool&) {
        tot.Caption = amount(sums_.total, kSumMask);
        ods.Caption = amount(sums_.odsetki, kSumMask);
        zwr.Caption = amount(sums_.zwroty);
        for (int i = 0; i < kRegisterChannelCount; ++i)
            s.FindControl(std::string("lbKanal") + kRegisterChannels[i].code)->Caption = amount(sums_.channel[i]);
    };
}

void TRP_WykazRO::beforeRun()
{
    sums_ = RegisterChannelSums{};
}
