#pragma once
// Reads the dues of one e-transfer (its accounts' dues and their postings, ordered by account)
// into the client dataset of "Księgowanie E-Płatności".
namespace data {
class ClientDataSet;
}

namespace vxl {

// The dialog's client dataset: field definitions of the dues, created empty by the caller.
void definiujEPrzelew(data::ClientDataSet& ds);

class KsiegEPrzOBLIGCommit {
public:
    // One row per due of the e-transfer, each with the e-transfer's and its account's totals;
    // the dataset is left on its first row.
    void fillDataSet(data::ClientDataSet& ds, int idPrzelewu);
};

}  // namespace vxl
