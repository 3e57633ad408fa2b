#pragma once
// Posting types of OB_TYPY in use, with a sort key kept in memory.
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

class TypyOBDC {
public:
    static TypyOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~TypyOBDC();
    void open();
    void close();
    data::DataSet& dataSet();

private:
    TypyOBDC();
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
