#include "TRP_WykazOS.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
constexpr double kLp = 0, wLp = 10, kNr = 11, wNr = 16, kKwota = 28, wKwota = 26, kOds = 55, wOds = 22, kNazwa = 80;
constexpr double kTyp = 24, kOpis = 32;
constexpr double kSumLabel = 0, wSumLabel = 60, kSum = 62, wSum = 28, kSumOds = 92, wSumOds = 24;
}  // namespace

TRP_WykazOS::TRP_WykazOS() : T_ReportForm("qrWykazOS")
{
    setTitle("WYKAZ VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 15;
    ch.AddLabel("lbLp", kLp, 0, wLp, "LP");
    ch.AddLabel("lbNrTyt", kNr, 0, wNr, "Nr opł.");
    ch.AddLabel("lbKwotaTyt", kKwota, 0, wKwota, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbOdsetkiTyt", kOds, 0, wOds, "ODSETKI").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbNazwaTyt", kNazwa, 0, w - kNazwa, "Nazwa płatnika");
    ch.AddLabel("lbAdresTyt", kNazwa, 4.5, w - kNazwa, "Adres płatnika");
    ch.AddLabel("lbNazOplTyt", kLp, 9, kTyp - 1, "Nazwa opłaty");
    ch.AddLabel("lbTypTyt", kTyp, 9, kOpis - kTyp, "Typ");
    ch.AddLabel("lbOpisTyt", kOpis, 9, w - kOpis, "Opis Velmora");
    ch.AddShape("shLinia", 0, 14.3, w, 0.3, prn::ShapeKind::qrsHorLine);

    addBodyBands(14, 62);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLp, 0, wLp, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNr, 0, wNr, "LP").Alignment = ui::Alignment::Right;
    for (auto [name, field, left, width] : {std::tuple{"dbKwota", "KWOTA", kKwota, wKwota},
                                            std::tuple{"dbOdsetki", "ODSETKI", kOds, wOds}}) {
        prn::ReportControl& c = d.AddDBText(name, left, 0, width, field);
        c.Mask = "####,###,##0.00";
        c.Alignment = ui::Alignment::Right;
        c.Font.Bold = true;
    }
    d.AddDBText("dbNazwa", kNazwa, 0, w - kNazwa, "NAZWA");
    d.AddDBText("dbNazOplaty", kLp, 4.5, kNazwa - 2, "NAZ_OPLATY");
    d.AddDBText("dbAdres", kNazwa, 4.5, w - kNazwa, "ADRES");
    d.AddDBText("dbData", kLp, 9, kTyp - 1, "DATA");
    prn::ReportControl& mark = d.AddLabel("lbTyp", kTyp, 9, kOpis - kTyp, "");
    d.AddDBText("dbOpis", kOpis, 9, w - kOpis, "OPIS");
    d.AddShape("shLiniaPoz", 0, 13.6, w, 0.1, prn::ShapeKind::qrsHorLine);
    d.BeforePrint = [this, &mark](prn::ReportBand&, bool& print) {
        if (summaryOnly_) {
            print = false;
            return;
        }
        const int i = registerChannelIndex(dataSet()->FieldByName("DOKUMENT").AsString());
        mark.Caption = i < 0 ? std::string() : kRegisterChannels[i].mark;
    };
    d.AfterPrint = [this](prn::ReportBand&, bool) {
        data::DataSet* ds = dataSet();
        sums_.add(currencyOf(ds->FieldByName("KWOTA")), currencyOf(ds->FieldByName("ODSETKI")),
                  ds->FieldByName("ZWROT").AsInteger() == 1, ds->FieldByName("DOKUMENT").AsString());
    };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazemTyt", kSumLabel, 1, wSumLabel, "RAZEM KWOTA VELMORA, w tym:").Font.Bold = true;
    prn::ReportControl& tot = rightLabel(s, "lbRazem", kSum, 1, wSum);
    prn::ReportControl& ods = rightLabel(s, "lbRazemOdsetki", kSumOds, 1, wSumOds);
    tot.Font.Bold = ods.Font.Bold = true;
    double y = 6.5;
    for (int i = 0; i < kRegisterChannelCount; ++i, y += 4.5) {
        const std::string code(1, kRegisterChannels[i].code);
        s.AddLabel("lbKanalTyt" + code, kSumLabel + 4, y, wSumLabel - 4, kRegisterChannels[i].listLine);
        rightLabel(s, "lbKanal" + code, kSum, y, wSum);
    }
    y += 1.5;
    s.AddLabel("lbZwrotyTyt", kSumLabel, y, wSumLabel, "łączna kwota zwrotów").Font.Bold = true;
    prn::ReportControl& zwr = rightLabel(s, "lbZwroty", kSum, y, wSum);
    zwr.Font.Bold = true;
    s.BeforePrint = [this, &tot, &ods, &zwr, &s](prn::ReportBand&, bool&) {
        tot.Caption = amount(sums_.total);
        ods.Caption = amount(sums_.odsetki);
        zwr.Caption = amount(sums_.zwroty);
        for (int i = 0; i < kRegisterChannelCount; ++i)
            s.FindControl(std::string("lbKanal") + kRegisterChannels[i].code)->Caption = amount(sums_.channel[i]);
    };
}

void TRP_WykazOS::beforeRun()
{
    sums_ = RegisterChannelSums{};
}
