#include "TRP_Dziennik.h"

#include "TPARAMS.h"
#include "core/DateTimeFormat.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"
#include "utils/Varia.h"

namespace {
// Columns: LP, number, KWOTA, ODSETKI, date, payer.
constexpr double kLp = 0, kNr = 11, kKwota = 28, kOds = 57, kData = 82, kNazwa = 108;
constexpr double wLp = 10, wNr = 16, wKwota = 28, wOds = 22, wData = 24;
}  // namespace

TRP_Dziennik::TRP_Dziennik() : T_ReportForm("qrDziennik")
{
    setTitle("DZIENNIK OBROTÓW VELMORA");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.Height = 10;
    ch.AddLabel("lbLp", kLp, 0, wLp, "LP");
    ch.AddLabel("lbNrTyt", kNr, 0, wNr, "Nr opłaty");
    ch.AddLabel("lbKwotaTyt", kKwota, 0, wKwota, "KWOTA").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbOdsetkiTyt", kOds, 0, wOds, "ODSETKI").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbDataTyt", kData, 0, wData, "Data");
    ch.AddLabel("lbNazwaTyt", kNazwa, 0, w - kNazwa, "Nazwa płatnika");
    ch.AddLabel("lbSaldoPoczTyt", kLp, 4.5, 40, "Saldo początkowe");
    ch.AddLabel("lbSaldoKoncTyt", kData, 4.5, 40, "Saldo końcowe");
    ch.AddShape("shLinia", 0, 9.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    // Month outside, day inside; their headers print nothing.
    prn::ReportBand& month = qrRaport().AddGroup("grMiesiac", "COPY(DATA,1,7)", 0, "bdMiesiac", 6);
    month.Enabled = false;
    prn::ReportBand& day = qrRaport().AddGroup("grDzien", "COPY(DATA,9,2)", 0, "bdDzien", 5);
    day.Enabled = false;

    addBodyBands(4, 24);
    prn::ReportBand& d = *baDetail;
    d.AddSysData("sdLp", kLp, 0, wLp, prn::SysDataKind::qrsDetailNo).Alignment = ui::Alignment::Right;
    d.AddDBText("dbNr", kNr, 0, wNr, "LP").Alignment = ui::Alignment::Right;
    for (auto [name, field, left, width] : {std::tuple{"dbKwota", "KWOTA", kKwota, wKwota},
                                            std::tuple{"dbOdsetki", "ODSETKI", kOds, wOds}}) {
        prn::ReportControl& c = d.AddDBText(name, left, 0, width, field);
        c.Mask = "####,###,##0.00";
        c.Alignment = ui::Alignment::Right;
    }
    d.AddDBText("dbData", kData, 0, wData, "DATA");
    d.AddDBText("dbNazwa", kNazwa, 0, w - kNazwa, "NAZWA");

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
        prn::ReportControl& pocz = rightLabel(b, "lbPocz" + p, kLp, 0.5, kKwota - 1);
        prn::ReportControl& kwota = rightLabel(b, "lbKwota" + p, kKwota, 0.5, wKwota);
        prn::ReportControl& ods = rightLabel(b, "lbOdsetki" + p, kOds, 0.5, wOds);
        prn::ReportControl& konc = rightLabel(b, "lbKonc" + p, kData - 4, 0.5, wData + 2);
        prn::ReportControl& opis = b.AddLabel("lbOpis" + p, kNazwa, 0.5, w - kNazwa, "");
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
    s.AddLabel("lbRazem", kLp, 1, 26, "RAZEM").Font.Bold = true;
    prn::ReportControl& totKwota = rightLabel(s, "lbRazemKwota", kKwota, 1, wKwota);
    prn::ReportControl& totOds = rightLabel(s, "lbRazemOdsetki", kOds, 1, wOds);
    totKwota.Font.Bold = totOds.Font.Bold = true;
    s.AddLabel("lbWplatyTyt", kLp, 7, 26, "Razem wpłat");
    prn::ReportControl& wpl = rightLabel(s, "lbWplaty", kKwota, 7, wKwota);
    s.AddLabel("lbZwrotyTyt", kLp, 12, 26, "Razem zwrotów");
    prn::ReportControl& zwr = rightLabel(s, "lbZwroty", kKwota, 12, wKwota);
    s.AddLabel("lbOdsetkiRazemTyt", kLp, 17, 26, "Razem odsetek");
    prn::ReportControl& odsR = rightLabel(s, "lbOdsetkiRazem", kKwota, 17, wKwota);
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
