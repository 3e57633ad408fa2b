#pragma once
// Operators of the operator register with a first row for all operators; in memory.
#include <memory>

namespace data {
class ClientDataSet;
class DataSet;
}

namespace fkdict {

class SlowOperOPDC {
public:
    static SlowOperOPDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~SlowOperOPDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    SlowOperOPDC();
    std::unique_ptr<data::ClientDataSet> ds_;
};

}  // namespace fkdict
