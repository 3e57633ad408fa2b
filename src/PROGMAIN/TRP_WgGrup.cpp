#include "TRP_WgGrup.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "print/Report.h"

namespace {
const char* kMaskGrup = "###,###,###,##0.00";
constexpr double kLiczbaGrup = 0, wLiczbaGrup = 20, kKwotaGrup = 22, wKwotaGrup = 34, kNazwaGrup = 62;
}  // namespace

TRP_WgGrup::TRP_WgGrup() : T_ReportForm("qrWgGrup")
{
    setTitle("ZESTAWIENIE WG RODZAJU OPŁATY");
    const double w = pageWidth();
    prn::ReportBand& ch = *baColHeader;
    ch.AddLabel("lbLiczbaTyt", kLiczbaGrup, 0, wLiczbaGrup, "Liczba").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbKwotaTyt", kKwotaGrup, 0, wKwotaGrup, "Kwota").Alignment = ui::Alignment::Right;
    ch.AddLabel("lbRodzajTyt", kNazwaGrup, 0, w - kNazwaGrup, "Rodzaj opłaty");
    ch.AddShape("shLinia", 0, 5.5, w, 0.3, prn::ShapeKind::qrsHorLine);

    prn::ReportBand& group = qrRaport().AddGroup("grRodzaj", "ID_OPLATY", 0, "bdRodzaj", 5);
    // The group's own header stays off; the group is there for its footer and for the break on
    // ID_OPLATY.
    group.Enabled = false;
    prn::ReportBand& f = *group.FooterBand;
    prn::ReportControl& liczba = f.AddLabel("lbLiczba", kLiczbaGrup, 0.5, wLiczbaGrup, "");
    liczba.Alignment = ui::Alignment::Right;
    prn::ReportControl& kwota = f.AddLabel("lbKwota", kKwotaGrup, 0.5, wKwotaGrup, "");
    kwota.Alignment = ui::Alignment::Right;
    f.AddDBText("dbNazOplaty", kNazwaGrup, 0.5, w - kNazwaGrup, "NAZ_OPLATY");
    f.BeforePrint = [this, &liczba, &kwota](prn::ReportBand&, bool&) {
        liczba.Caption = std::to_string(count_);
        kwota.Caption = amount(sum_, kMaskGrup);
    };
    // Cleared only after the footer has shown the values, so the next kind starts from zero. The
    // report totals are left alone.
    f.AfterPrint = [this](prn::ReportBand&, bool) {
        count_ = 0;
        sum_ = core::Currency();
    };

    addBodyBands(0, 7);
    // Refusing the row here keeps it off the paper. The counting sits in AfterPrint, which ignores
    // its flag and has to run for refused rows too.
    baDetail->BeforePrint = [](prn::ReportBand&, bool& print) { print = false; };
    baDetail->AfterPrint = [this](prn::ReportBand&, bool) {
        const core::Currency k = currencyOf(dataSet()->FieldByName("KWOTA"));
        ++count_;
        ++totalCount_;
        sum_ += k;
        total_ += k;
    };

    prn::ReportBand& s = *baSummary;
    s.AddShape("shLiniaSuma", 0, 0, w, 0.5, prn::ShapeKind::qrsHorLine);
    prn::ReportControl& all = s.AddLabel("lbLiczbaRazem", kLiczbaGrup, 1, wLiczbaGrup, "");
    all.Alignment = ui::Alignment::Right;
    prn::ReportControl& tot = s.AddLabel("lbKwotaRazem", kKwotaGrup, 1, wKwotaGrup, "");
    tot.Alignment = ui::Alignment::Right;
    tot.Font.Bold = true;
    s.AddLabel("lbRazem", kNazwaGrup, 1, 40, "RAZEM").Font.Bold = true;
    s.BeforePrint = [this, &all, &tot](prn::ReportBand&, bool&) {
        all.Caption = std::to_string(totalCount_);
        tot.Caption = amount(total_, kMaskGrup);
    };
}

// Without this a second run of the same object would add to the figures of the first.
void TRP_WgGrup::beforeRun()
{
    count_ = totalCount_ = 0;
    sum_ = total_ = core::Currency();
}
