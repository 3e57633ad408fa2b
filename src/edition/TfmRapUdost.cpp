#include "edition/TfmRapUdost.h"

#include "NOMARIS/ConnectionNM.h"
#include "core/Variant.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/config/SystemInfo.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionDB.h"
#include "print/Report.h"

namespace nms {

namespace {

// One row per disclosure; a person without disclosures gives one row with the
// disclosure columns null.
const char* kSql =
    "select m.ID_OSOBY, m.NAZWA, m.REJ_DATA, m.REJ_OPERATOR, m.CHG_DATA, m.CHG_OPERATOR, m.CHG_KOD, "
    "u.ID_OSOBY as ID_UDOST, u.NAZWA_ODB, u.DATA, u.ZAKRES, u.PRZEZNACZENIE "
    "from NM_MAIN m left join NM_UDOSTP u on u.ID_OSOBY = m.ID_OSOBY "
    "where m.ID_OSOBY = :ID_OSOBY order by u.DATA, u.NAZWA_ODB";

const char* const kCaptions[] = {"lbNazwaOdb", "lbDataUdost", "lbZakres", "lbPrzeznaczenie"};

void captioned(prn::ReportBand& band, const char* label, const char* caption, const char* data, const char* field,
               double top) {
    band.AddLabel(label, 2, top, 48, caption);
    band.AddDBText(data, 52, top, 128, field).WordWrap = true;
}

}  // namespace

TfmRapUdost::TfmRapUdost(ConnectionNM* connection) : connection_(connection) {
    try {
        transaction_ = connection_->createTransaction();
        query_ = std::make_unique<mng::StreamDB>(*transaction_);
        query_->setSQL(kSql);
        createLayout();
    } catch (...) {
        query_.reset();
        transaction_.reset();
        throw;
    }
}

TfmRapUdost::~TfmRapUdost() {
    report_.reset();
    query_.reset();
    transaction_.reset();
}

void TfmRapUdost::createLayout() {
    report_ = std::make_unique<prn::Report>("qrRapUdost");
    prn::Report& r = *report_;
    r.ReportTitle = "Raport udostępnień danych osobowych";
    r.PrintIfEmpty = true;
    r.Font.Name = "Arial";
    r.Font.Size = 9;

    std::string name, version, owner;
    try {
        if (mng::SystemInfo* info = mng::Manager::getInstance().getSystemInfo()) {
            name = info->getName();
            version = info->getVersion();
            owner = info->getOwner();
        }
    } catch (...) {
        // Without a running system the header lines stay short.
    }
    qrbNaglowek = &r.AddBand(prn::BandType::rbPageHeader, "qrbNaglowek", 20);
    qrbNaglowek->AddLabel("lbSystem", 0, 0, 180, name + ", wer. " + version);
    qrbNaglowek->AddLabel("lbWlasciciel", 0, 5, 180, owner);
    prn::ReportControl& title = qrbNaglowek->AddLabel("lbTytul", 0, 11, 180, r.ReportTitle);
    title.Alignment = ui::Alignment::Center;
    title.Font.Size = 12;
    title.Font.Bold = true;

    // The person band heads the group of its disclosure rows.
    qrbOsoba = &r.AddGroup("qrbOsoba", "ID_OSOBY", 40);
    prn::ReportControl& head = qrbOsoba->AddLabel("lbDaneOsobowe", 0, 1, 60, "Dane osobowe");
    head.Font.Bold = true;
    captioned(*qrbOsoba, "lbNazwa", "Nazwa osoby", "dbNazwa", "NAZWA", 7);
    captioned(*qrbOsoba, "lbRejData", "Data wprowadzenia", "dbRejData", "REJ_DATA", 12);
    qrbOsoba->AddLabel("lbZrodloTyt", 2, 17, 48, "Źródło danych");
    lbZrodlo = &qrbOsoba->AddLabel("lbZrodlo", 52, 17, 128, "");
    captioned(*qrbOsoba, "lbRejOper", "Operator wprowadzający", "dbRejOper", "REJ_OPERATOR", 22);
    captioned(*qrbOsoba, "lbChgData", "Data ostatniej zmiany", "dbChgData", "CHG_DATA", 27);
    captioned(*qrbOsoba, "lbChgOper", "Operator zmieniający dane", "dbChgOper", "CHG_OPERATOR", 32);
    qrbOsoba->BeforePrint = [this](prn::ReportBand&, bool&) { qrbOsobaBeforePrint(); };

    qrbUdost = &r.AddBand(prn::BandType::rbDetail, "qrbUdost", kBandFull);
    lbUdostTytul = &qrbUdost->AddLabel("lbUdostTytul", 0, 1, 180, "");
    lbUdostTytul->Font.Bold = true;
    captioned(*qrbUdost, kCaptions[0], "Nazwa odbiorcy", "dbNazwaOdb", "NAZWA_ODB", 8);
    captioned(*qrbUdost, kCaptions[1], "Data udostępnienia", "dbDataUdost", "DATA", 14);
    captioned(*qrbUdost, kCaptions[2], "Zakres", "dbZakres", "ZAKRES", 20);
    captioned(*qrbUdost, kCaptions[3], "Przeznaczenie", "dbPrzeznaczenie", "PRZEZNACZENIE", 26);

    qrbKoniec = &r.AddBand(prn::BandType::rbSummary, "qrbKoniec", 10);
    prn::ReportControl& end = qrbKoniec->AddLabel("lbKoniec", 0, 3, 180, ">>> Koniec wydruku <<<");
    end.Alignment = ui::Alignment::Center;

    qrbStopka = &r.AddBand(prn::BandType::rbPageFooter, "qrbStopka", 6);
    qrbStopka->AddSysData("qrsDataCzas", 0, 1, 80, prn::SysDataKind::qrsDateTime);
    prn::ReportControl& page = qrbStopka->AddSysData("qrsStrona", 120, 1, 60, prn::SysDataKind::qrsPageNumber);
    page.Caption = "Strona ";
    page.Alignment = ui::Alignment::Right;
}

void TfmRapUdost::prepare(int idOsoby) {
    query_->close();
    query_->paramByName("ID_OSOBY").SetValue(core::Variant(idOsoby));
    query_->open(-1);  // every row into the client set
    transaction_->commit();
    data::DataSet& ds = query_->dataSet();
    report_->DataSet = &ds;

    bool disclosed = false;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (!ds.FieldByName("ID_UDOST").IsNull()) disclosed = true;
    ds.First();
    lbUdostTytul->Caption =
        disclosed ? "Informacja o udostępnieniu danych osobowych" : "Dane osobowe nie były udostępniane";
    qrbUdost->Height = disclosed ? kBandFull : kBandEmpty;
    for (const char* name : kCaptions)
        if (prn::ReportControl* c = qrbUdost->FindControl(name)) c->Enabled = disclosed;
}

void TfmRapUdost::showPreview(int idOsoby) {
    prepare(idOsoby);
    report_->Preview();
}

void TfmRapUdost::qrbOsobaBeforePrint() {
    const std::string kod = report_->DataSet ? report_->DataSet->FieldByName("CHG_KOD").AsString() : std::string();
    const char c = kod.empty() ? ' ' : kod[0];
    lbZrodlo->Caption = c == 'W' ? "Wewnętrzne" : c == 'X' ? "Zewnętrzne" : "";
}

void RaportMan::showDisclosures(int idOsoby) {
    TfmRapUdost form(connection_);
    form.showPreview(idOsoby);
}

}  // namespace nms
