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

// Where the operator enters an interest-rate table and gives a liability its table.
inline constexpr const char* kGdzieTabeleStop =
    "Tabele stóp procentowych wprowadza się w oknie „Tabele stóp procentowych” (menu „Księgowość”), "
    "a tabelę zobowiązania wskazuje się w „Słowniku zobowiązań”.";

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
