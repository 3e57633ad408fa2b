#include "TRP_Dziennik.h"

#include "TPARAMS.h"
#include "core/DateTimeFormat.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"
#include "utils/Varia.h"

namespace {
// Columns: LP, number, KWOTA, ODSETKI, date, payer.
constexpr double kLpDz = 0, kNrDz = 11, kKwotaDz = 28, kOdsDz = 57, kDataDz = 82, kNazwaDz = 108;
constexpr double wLpDz = 10, wNrDz = 16, wKwotaDz = 28, wOdsDz = 22, wDataDz = 24;
}  // namespace

TRP_Dziennik::TRP_Dziennik() : T_ReportForm("qrDziennik")
{
    setTitle("DZIENNIK OBROTÓW VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 10;
    ch.AddLabel("lbLp", kLpDz, 0, wLpDz, "LP");
    ch.AddLabel("lbNrTyt", kNrDz, 0, wNrDz, "Nr opłaty");
    ch.AddLabel("lbKwotaTyt", kKwotaDz, 0, wKwotaDz, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbOdsetkiTyt", kOdsDz, 0, wOdsDz, "ODSETKI").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbDataTyt", kDataDz, 0, wDataDz, "Data");
    ch.AddLabel("lbNazwaTyt", kNazwaDz, 0, w - kNazwaDz, "Nazwa płatnika");
    ch.AddLabel("lbSaldoPoczTyt", kLpDz, 4.5, 40, "Saldo początkowe");
    ch.AddLabel("lbSaldoKoncTyt", kDataDz, 4.5, 40, "Saldo końcowe");
    ch.AddShape("shLinia", 0, 9.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    // Month outside, day inside; their headers print nothing.
    prn::ReportBand& month = qrRaport().AddGroup("grMiesiac", "COPY(DATA,1,7)", 0, "bdMiesiac", 6);
    month.Enabled = false;
    prn::ReportBand& day = qrRaport().AddGroup("grDzien", "COPY(DATA,9,2)", 0, "bdDzien", 5);
    day.Enabled = false;

    addBodyBands(4, 24);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLpDz, 0, wLpDz, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNrDz, 0, wNrDz, "LP").Alignment = ui::Alignment::Right;
    for (auto [name, field, left, width] : {std::tuple{"dbKwota", "KWOTA", kKwotaDz, wKwotaDz},
                                            std::tuple{"dbOdsetki", "ODSETKI", kOdsDz, wOdsDz}}) {
        prn::ReportControl& c = d.AddDBText(name, left, 0, width, field);
        c.Mask = "####,###,##0.00";
        c.Alignment = ui::Alignment::Right;
    }
    d.AddDBText("dbData", kDataDz, 0, wDataDz, "DATA");
    d.AddDBText("dbNazwa", kNazwaDz, 0, w - kNazwaDz, "NAZWA");

    struct Footer {
        prn::ReportBand* band;
        const char* prefix;
        Sums* sums;
    };
    for (Footer f : {Footer{day.FooterBand, "Dzien", &day_}, Footer{month.FooterBand, "Miesiac", &month_}}) {
        prn::ReportBand& b = *f.band;
        const std::string p = f.prefix;
        const bool isMonth = f.sums == &month_;
        b.AddShape("shLinia" + p, 0, 0, w, 0.3, prn::ShapeKind::qrsHorLine);
        prn::ReportControl& pocz = rightLabel(b, "lbPocz" + p, kLpDz, 0.5, kKwotaDz - 1);
        prn::ReportControl& kwota = rightLabel(b, "lbKwota" + p, kKwotaDz, 0.5, wKwotaDz);
        prn::ReportControl& ods = rightLabel(b, "lbOdsetki" + p, kOdsDz, 0.5, wOdsDz);
        prn::ReportControl& konc = rightLabel(b, "lbKonc" + p, kDataDz - 4, 0.5, wDataDz + 2);
        prn::ReportControl& opis = b.AddLabel("lbOpis" + p, kNazwaDz, 0.5, w - kNazwaDz, "");
        for (prn::ReportControl* c : {&kwota, &ods, &opis})
            c->Font.Bold = isMonth;
        Sums* sums = f.sums;
        b.BeforePrint = [this, &kwota, &ods, &konc, &opis, sums, isMonth](prn::ReportBand&, bool&) {
            konc.Caption = amount(balance_);
            kwota.Caption = amount(sums->kwota);
            ods.Caption = amount(sums->odsetki);
            data::DataSet* ds = dataSet();
            const core::TDateTime date = ds->FieldByName("DATA").AsDateTime();
            if (isMonth) {
                opis.Caption = "RAZEM   " + varia::monthName(varia::monthOf(date)) + " " + std::to_string(varia::yearOf(date));
            } else {
                month_.kwota += sums->kwota;
                month_.odsetki += sums->odsetki;
                opis.Caption = "Łącznie dnia " + core::DateToStr(date);
            }
            *sums = Sums{};
        };
        b.AfterPrint = [this, &pocz](prn::ReportBand&, bool) { pocz.Caption = amount(balance_); };
    }

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    s.AddLabel("lbRazem", kLpDz, 1, 26, "RAZEM").Font.Bold = true;
    prn::ReportControl& totKwota = rightLabel(s, "lbRazemKwota", kKwotaDz, 1, wKwotaDz);
    prn::ReportControl& totOds = rightLabel(s, "lbRazemOdsetki", kOdsDz, 1, wOdsDz);
    totKwota.Font.Bold = totOds.Font.Bold = true;
    s.AddLabel("lbWplatyTyt", kLpDz, 7, 26, "Razem wpłat");
    prn::ReportControl& wpl = rightLabel(s, "lbWplaty", kKwotaDz, 7, wKwotaDz);
    s.AddLabel("lbZwrotyTyt", kLpDz, 12, 26, "Razem zwrotów");
    prn::ReportControl& zwr = rightLabel(s, "lbZwroty", kKwotaDz, 12, wKwotaDz);
    s.AddLabel("lbOdsetkiRazemTyt", kLpDz, 17, 26, "Razem odsetek");
    prn::ReportControl& odsR = rightLabel(s, "lbOdsetkiRazem", kKwotaDz, 17, wKwotaDz);
    s.BeforePrint = [this, &totKwota, &totOds, &wpl, &zwr, &odsR](prn::ReportBand&, bool&) {
        totKwota.Caption = amount(total_.kwota);
        totOds.Caption = amount(total_.odsetki);
        wpl.Caption = amount(wplaty_);
        zwr.Caption = amount(zwroty_);
        odsR.Caption = amount(total_.odsetki);
    };

    d.BeforePrint = [this](prn::ReportBand&, bool& print) { print = !summaryOnly_; };
    d.AfterPrint = [this](prn::ReportBand&, bool) {
        data::DataSet* ds = dataSet();
        const core::Currency kwota = currencyOf(ds->FieldByName("KWOTA"));
        const core::Currency ods = currencyOf(ds->FieldByName("ODSETKI"));
        balance_ += kwota;
        day_.kwota += kwota;
        total_.kwota += kwota;
        day_.odsetki += ods;
        total_.odsetki += ods;
        if (ds->FieldByName("ZWROT").AsInteger() == 1)
            zwroty_ += kwota;
        else
            wplaty_ += kwota;
    };
}

void TRP_Dziennik::beforeRun()
{
    balance_ = core::Currency::fromDouble(Parametry().SaldoPocz);
    day_ = month_ = total_ = Sums{};
    wplaty_ = zwroty_ = core::Currency();
    const std::string opening = amount(balance_);
    for (const char* name : {"lbPoczDzien", "lbPoczMiesiac"})
        qrRaport().FindControl(name)->Caption = opening;
}
