#pragma once
// Cash-desk kinds of CX_SLOW_RODZ.
#include <memory>
#include <string>

namespace data {
class DataSet;
class Field;
}
namespace mng {
class StreamDB;
}

namespace fkdict {

class SlowRodzDC {
public:
    static SlowRodzDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~SlowRodzDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    SlowRodzDC();
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
