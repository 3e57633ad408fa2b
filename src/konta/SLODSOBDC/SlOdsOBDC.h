#pragma once
// Interest-rate tables of VK_SLW_ODSETEK.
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

class SlOdsOBDC {
public:
    static SlOdsOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~SlOdsOBDC();
    void open();
    void close();
    data::DataSet& dataSet();
    int getCurCode();
    // Moves to the table of that code; an unknown code fails and the row stays.
    void setCurCode(int code);

private:
    SlOdsOBDC();
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
