#pragma once
// Payment forms of OB_FORMY.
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

class FormyOBDC {
public:
    static FormyOBDC& instance();
    // Drops the process-wide object; the next instance builds it anew.
    static void zwolnij();
    ~FormyOBDC();
    void open();
    void close();
    data::DataSet& dataSet();
    // Moves to the form of that code (exact, case-sensitive); an unknown code fails.
    void setCurCode(const std::string& code);
    data::Field& fieldByName(const std::string& name);

private:
    FormyOBDC();
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace fkdict
