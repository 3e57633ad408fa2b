#pragma once
// The disclosure report of one person: who registered and last changed the data, where
// they came from, and every disclosure of them recorded in NM_UDOSTP.
#include <memory>
#include <string>

namespace mng {
class StreamDB;
class TransactionDB;
}  // namespace mng
namespace prn {
class Report;
class ReportBand;
class ReportControl;
}  // namespace prn

namespace nms {

class ConnectionNM;

class TfmRapUdost {
public:
    explicit TfmRapUdost(ConnectionNM* connection);
    ~TfmRapUdost();
    TfmRapUdost(const TfmRapUdost&) = delete;
    TfmRapUdost& operator=(const TfmRapUdost&) = delete;

    // Reads the person with its disclosures and sets the disclosure band up.
    void prepare(int idOsoby);
    void showPreview(int idOsoby);
    prn::Report& qrRaport() { return *report_; }

    prn::ReportBand* qrbNaglowek = nullptr;
    prn::ReportBand* qrbOsoba = nullptr;
    prn::ReportBand* qrbUdost = nullptr;
    prn::ReportBand* qrbKoniec = nullptr;
    prn::ReportBand* qrbStopka = nullptr;
    prn::ReportControl* lbZrodlo = nullptr;
    prn::ReportControl* lbUdostTytul = nullptr;

    static constexpr double kBandEmpty = 5;   // mm: one line
    static constexpr double kBandFull = 40;   // mm: room for the four captioned values

private:
    void createLayout();
    void qrbOsobaBeforePrint();

    ConnectionNM* connection_;
    std::unique_ptr<mng::TransactionDB> transaction_;
    std::unique_ptr<mng::StreamDB> query_;
    std::unique_ptr<prn::Report> report_;
};

// Opens the register's reports for one person.
class RaportMan {
public:
    explicit RaportMan(ConnectionNM* connection) : connection_(connection) {}
    void showDisclosures(int idOsoby);

private:
    ConnectionNM* connection_;
};

}  // namespace nms
