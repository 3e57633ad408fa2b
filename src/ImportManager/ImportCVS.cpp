#include "ImportCVS.h"

#include "ImportText.h"

namespace vxl {

using namespace txt;

bool ImportCVS::readRecord(const std::string& record) {
    setRecord(record);
    if (nextCsvField() != "02") return false;
    nextCsvField();
    line_.setNrKKontr(fromWin(nextCsvField()));
    std::string amount = nextCsvField();
    line_.setZnacObc(signMark(amount));
    setAmount(fromGrosze(amount));
    const std::string booking = nextCsvField();
    line_.setDataKsieg(makeDate(copy(booking, 1, 4), copy(booking, 5, 2), copy(booking, 7, 2)));
    const std::string value = nextCsvField();
    line_.setDataWal(makeDate(copy(value, 1, 4), copy(value, 5, 2), copy(value, 7, 2)));
    const std::string n1 = nextCsvField(), n2 = nextCsvField(), n3 = nextCsvField(), n4 = nextCsvField();
    line_.setNazwaAdresKontr(fromWin(joinParts({n1, n2, n3, n4})));
    line_.setNrBKontr(fromWin(nextCsvField()));
    nextCsvField();
    line_.setNwk(fromWin(nextCsvField()));
    nextCsvField();
    const std::string t1 = nextCsvField(), t2 = nextCsvField(), t3 = nextCsvField(), t4 = nextCsvField();
    line_.setTytulem(fromWin(joinParts({t1, t2, t3, t4})));
    return true;
}

}  // namespace vxl
