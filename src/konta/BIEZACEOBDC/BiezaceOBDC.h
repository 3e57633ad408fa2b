#pragma once
// Current-year or balance postings. An in-memory dictionary filled by open.
#include <memory>

namespace data {
class ClientDataSet;
class DataSet;
}

namespace fkdict {

class BiezaceOBDC {
public:
    static BiezaceOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~BiezaceOBDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    BiezaceOBDC();
    std::unique_ptr<data::ClientDataSet> ds_;
};

}  // namespace fkdict
