#pragma once
// The dues a printed transfer form ("NR<id>VK") was made for: one read of the form's header,
// its rows and the postings they name, in the order of the rows, copied into a client
// dataset for the list; the form's interest, costs and total from its header.
#include <memory>
#include <string>

#include "core/Currency.h"

namespace data {
class ClientDataSet;
class DataSet;
}  // namespace data
namespace mng {
class QueryDB;
}

namespace vxl {

class ListaPrzCtrl {
public:
    // Header, rows and postings; where a column name repeats, the first table's column is
    // the one read (RAZEM is the form's total, ID_KSG, ROK and the VAT the row's).
    static const char* const kSql;

    ListaPrzCtrl();
    ~ListaPrzCtrl();
    ListaPrzCtrl(const ListaPrzCtrl&) = delete;
    ListaPrzCtrl& operator=(const ListaPrzCtrl&) = delete;

    void fill(int idPrzelewy, data::ClientDataSet& ds);
    void fillKalk(int idPrzelewy);
    // The rows of the open query into the list (appended); the header's values from its
    // first row, zeros and an empty mark when it has none.
    void fillClient(data::ClientDataSet& ds);

    core::Currency getOdsetki() const { return odsetki_; }
    core::Currency getKoszty() const { return koszty_; }
    core::Currency getRazem() const { return razem_; }
    const std::string& getBiezace() const { return biezace_; }
    // The open query's rows, walked by the booking.
    data::DataSet& dataSet();
    void close();

private:
    core::Currency odsetki_;
    core::Currency koszty_;
    core::Currency razem_;
    std::string biezace_;
    std::unique_ptr<mng::QueryDB> query_;
};

// A due's amount at the current row: KWOTAOCZ, or the posting's KWOTA when that is 0, as
// an absolute value; the list shows it and the commit books it.
core::Currency kwotaNaleznosci(data::DataSet& ds);

// The list's columns (WYBOR, DATA_WYK, RATA, KWOTA, ODSETKI, STATUS, KWOTA_VAT, STAWKA_VAT,
// ID_ZOBOW_W) on a closed client dataset.
void definiujListePrz(data::ClientDataSet& ds);

}  // namespace vxl
