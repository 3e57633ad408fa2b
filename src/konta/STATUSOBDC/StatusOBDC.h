#pragma once
// Posting statuses. An in-memory dictionary filled by open.
#include <memory>

namespace data {
class ClientDataSet;
class DataSet;
}

namespace fkdict {

class StatusOBDC {
public:
    static StatusOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~StatusOBDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    StatusOBDC();
    std::unique_ptr<data::ClientDataSet> ds_;
};

}  // namespace fkdict
