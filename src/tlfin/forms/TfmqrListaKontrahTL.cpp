/*
 * Lays out and prints a contractor list: the constructor builds one detail band, and each run
 * reads the rows anew. The public fields must be set before run or prepare, because beforePrint
 * reads them when it sizes the band, builds the statement and opens it. The band's BeforePrint
 * handler then fills the two composed labels row by row, and afterPrint closes the data.
 */
#include "tlfin/forms/TfmqrListaKontrahTL.h"

#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "print/Report.h"
#include "tlfin/TLKontrahent.h"

namespace tlfin {

namespace {
constexpr double kListaNrWidth = 14;
constexpr double kListaFullHeight = 15;
constexpr double kListaShortHeight = 5;
}  // namespace

TfmqrListaKontrahTL::TfmqrListaKontrahTL() : TfmRapBazTL("qrListaKontrahTL") {
    rlNazwaRaportu->Caption = "Lista kontrahentów";
    rlParametry->Caption = "";
    qbNaglowek->Enabled = false;
    qbPodsumowanie->Enabled = false;
    chbEND->Enabled = false;
    const double w = pageWidth();
    qbDetail->Height = kListaFullHeight;
    prn::ReportControl& nr = qbDetail->AddDBText("qrdbNR_KONTRAH", 0, 0.5, kListaNrWidth - 2, "NR_KONTRAH");
    nr.Alignment = ui::Alignment::Right;
    // The number column takes 14 of the width; its field is 2 narrower, leaving a gap before the
    // name, which fills the rest.
    const double left = kListaNrWidth;
    prn::ReportControl& nazwa = qbDetail->AddDBText("qrdbNAZWA", left, 0.5, w - left, "NAZWA");
    nazwa.WordWrap = true;
    nazwa.Font.Bold = true;
    lbAdres = &qbDetail->AddLabel("lbAdres", left, 5, w - left, "");
    lbAdres->WordWrap = true;
    lbInne = &qbDetail->AddLabel("lbInne", left, 9.5, w - left, "");
    lbInne->WordWrap = true;
    qbDetail->BeforePrint = [this](prn::ReportBand&, bool&) {
        if (!full || !qrRaport().DataSet) return;
        const data::DataSet& row = *qrRaport().DataSet;
        auto v = [&row](const char* name) { return row.FieldByName(name).AsString(); };
        lbAdres->Caption = v("KOD") + "  " + v("POCZTA") + ",  " + v("MIEJSCOWOSC") + ", ul. " + v("ULICA") + "  " +
                           v("NR_DOMU") + " / " + v("NR_LOKALU") + ", tel. " + v("TELEFON") + ", fax " + v("FAX");
        lbInne->Caption = "NIP " + v("NIP") + ", " + v("TYPID") + " " + v("ID") + ", " + v("BANK") + " " +
                          v("KONTO_BANK");
    };
}

TfmqrListaKontrahTL::~TfmqrListaKontrahTL() = default;

std::string TfmqrListaKontrahTL::statement() const {
    std::string sql = "SELECT A.* FROM B_KONTRA A WHERE A.NR_KONTRAH >= :OD AND A.NR_KONTRAH <= :DO";
    // A blank group code leaves :KOD out of the text; beforePrint repeats this test, because it
    // can set :KOD only when it is there.
    if (!core::Trim(groupCode).empty())
        sql += " AND EXISTS (SELECT 1 FROM B_GRKH G WHERE G.NR_KONTRAH = A.NR_KONTRAH AND G.KOD = :KOD)";
    // A column name cannot be bound as a parameter, so it is joined into the text after
    // safeOrderColumn.
    return sql + " ORDER BY A." + safeOrderColumn(orderColumn);
}

void TfmqrListaKontrahTL::attach(mng::ConnectionMan* connection) {
    data_ = std::make_unique<mng::StreamDB>(connection->createQuery());
    qrRaport().DataSet = &data_->dataSet();
}

void TfmqrListaKontrahTL::beforePrint() {
    // Set in both directions, so a report object printed short and then full gets its height back.
    if (!full) qbDetail->Height = kListaShortHeight;
    else qbDetail->Height = kListaFullHeight;
    lbAdres->Enabled = full;
    lbInne->Enabled = full;
    if (!data_) return;
    data_->close();
    data_->setSQL(statement());
    data_->paramByName("OD").SetAsInteger(numberFrom);
    data_->paramByName("DO").SetAsInteger(numberTo);
    if (!core::Trim(groupCode).empty()) data_->paramByName("KOD").SetAsString(core::Trim(groupCode));
    data_->open();
    qrRaport().DataSet = &data_->dataSet();
    data_->last();
    data_->first();
}

void TfmqrListaKontrahTL::afterPrint() {
    if (data_) data_->close();
}

// The parameter is not called print here, as that would hide the print() method.
void TfmqrListaKontrahTL::run(mng::ConnectionMan* connection, bool printAtOnce) {
    attach(connection);
    if (printAtOnce) print();
    else preview();
}

const prn::PageList& TfmqrListaKontrahTL::prepare(mng::ConnectionMan* connection) {
    attach(connection);
    // Qualified, because the one-argument prepare of this class hides the base's.
    return TfmRapBazTL::prepare();
}

}  // namespace tlfin
