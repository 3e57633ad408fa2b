/*
 * Builds a fixed page layout once, at construction: title band, column header, detail row, summary
 * and page footer. Each run then passes through ustaw, which refreshes the title, the version text
 * and the dataset before the report is previewed or prepared. Header labels, data fields and
 * separator lines all come from one column table, so they stay aligned.
 */
#include "payments/TfmOsobyRap.h"

#include "data/ClientDataSet.h"
#include "manager/config/VersionInfo.h"
#include "payments/TdmModul.h"
#include "print/Report.h"

namespace przelewy {

namespace {
// One printed column: the dataset field, which also forms part of its control names, the heading,
// the left edge and the width. Each column starts 1 mm after the previous one ends, e.g. 15 + 62 =
// 77 and the next at 78; the last one ends at 161 + 19 = 180.
struct KolumnaRap {
    const char* pole;
    const char* tytul;
    double lewa, szerokosc;
};
// Positions in mm across the 180 mm of an A4 page within its margins.
constexpr KolumnaRap kKolumnyRap[] = {
    {"numer_dw", "Numer", 0, 14},          {"nazwa", "Nazwa", 15, 62},
    {"lk", "L.k.", 78, 8},                 {"rachunek", "Numer rachunku", 87, 45},
    {"bank", "Nazwa banku", 133, 27},      {"notes", "Uwagi", 161, 19},
};
}  // namespace

TfmOsobyRap::TfmOsobyRap() : report_(std::make_unique<prn::Report>("qrOsoby")) {
    prn::Report& r = *report_;
    r.ReportTitle = "Lista osób";
    r.Font.Name = "Arial";
    r.Font.Size = 8;

    prn::ReportBand& tytul = r.AddBand(prn::BandType::rbTitle, "baTitle", 16);
    prn::ReportControl& t = tytul.AddSysData("qrsTitle", 0, 1, 180, prn::SysDataKind::qrsReportTitle);
    t.Alignment = ui::Alignment::Center;
    t.Font.Size = 12;
    t.Font.Bold = true;
    t.Height = 6;
    tytul.AddLabel("qlaRemitta", 0, 9, 22, "Remitta, wer.");
    tytul.AddLabel("qlaVersion", 22, 9, 60, "");

    prn::ReportBand& naglowek = r.AddBand(prn::BandType::rbColumnHeader, "baColHeader", 6);
    naglowek.Frame.DrawTop = naglowek.Frame.DrawBottom = true;
    prn::ReportBand& wiersz = r.AddBand(prn::BandType::rbDetail, "baDetail", 5);
    for (const KolumnaRap& k : kKolumnyRap) {
        prn::ReportControl& l = naglowek.AddLabel(std::string("qla_") + k.pole, k.lewa, 0.8, k.szerokosc, k.tytul);
        l.Alignment = ui::Alignment::Center;
        l.Font.Bold = true;
        wiersz.AddDBText(std::string("qdb_") + k.pole, k.lewa, 0.3, k.szerokosc, k.pole);
        // The line falls in the 1 mm gap before the column, e.g. at 14.5 for the column at 15; the
        // first column has no left neighbour and gets none.
        if (k.lewa > 0) naglowek.AddShape(std::string("qsh_") + k.pole, k.lewa - 0.5, 0, 0.2, 6, prn::ShapeKind::qrsVertLine);
    }
    prn::ReportBand& koniec = r.AddBand(prn::BandType::rbSummary, "baSummary", 8);
    koniec.AddLabel("qlaKoniec", 0, 2, 180, "*** koniec wydruku ***").Alignment = ui::Alignment::Center;

    prn::ReportBand& stopka = r.AddBand(prn::BandType::rbPageFooter, "baPageFooter", 6);
    stopka.Frame.DrawTop = true;
    stopka.AddSysData("qrsData", 0, 1, 60, prn::SysDataKind::qrsDateTime);
    prn::ReportControl& strona = stopka.AddSysData("qrsStrona", 140, 1, 40, prn::SysDataKind::qrsPageNumber);
    strona.Caption = "Strona ";
    strona.Alignment = ui::Alignment::Right;
}

// Defined here because the header only forward-declares prn::Report, and unique_ptr needs the
// complete type to delete it.
TfmOsobyRap::~TfmOsobyRap() = default;

void TfmOsobyRap::ustaw(const std::string& title) {
    prn::Report& r = *report_;
    r.ReportTitle = title;
    // The constructor creates this label empty; the lookup is by name, so both places must use the
    // same one.
    r.FindControl("qlaVersion")->Caption = mng::VersionInfo::exeVersionText();
    TdmModul* dm = dmModul();
    r.DataSet = dm ? &dm->cdsOsoby() : nullptr;
    if (r.DataSet && r.DataSet->Active()) r.DataSet->First();
}

void TfmOsobyRap::drukuj(const std::string& title) {
    ustaw(title);
    report_->Preview();
}

const prn::PageList& TfmOsobyRap::przygotuj(const std::string& title) {
    ustaw(title);
    return report_->Prepare();
}

}  // namespace przelewy
