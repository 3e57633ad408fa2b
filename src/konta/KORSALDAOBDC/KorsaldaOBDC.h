#pragma once
// Balance-correction kinds. An in-memory dictionary filled by open.
#include <memory>

namespace data {
class ClientDataSet;
class DataSet;
}

namespace fkdict {

class KorsaldaOBDC {
public:
    static KorsaldaOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~KorsaldaOBDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    KorsaldaOBDC();
    std::unique_ptr<data::ClientDataSet> ds_;
};

}  // namespace fkdict
