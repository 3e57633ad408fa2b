#include "ImportPLIcitibank.h"

#include "ImportText.h"

namespace vxl {

using namespace txt;

bool ImportPLIcitibank::readRecord(const std::string& record) {
    setRecord(record);
    if (nextCsvField() != "02") return false;
    parseRecord();
    return true;
}

core::TDateTime ImportPLIcitibank::date(const std::string& text) const {
    if (reduced_ && text.empty()) return 0;
    return makeDate("20" + copy(text, 7, 2), copy(text, 4, 2), copy(text, 1, 2));
}

void ImportPLIcitibank::parseRecord() {
    nextCsvField();
    nextCsvField();
    const std::string longAccount = nextCsvField();
    line_.setNrKKontr(fromWin(nextCsvField()));
    for (int i = 6; i <= 8; ++i) nextCsvField();
    std::string amount = replaceAll(nextCsvField(), ".", ",");
    line_.setZnacObc(signMark(amount));
    setAmount(toAmount(amount));
    for (int i = 10; i <= 14; ++i) nextCsvField();
    const std::string f15 = nextCsvField();
    const std::string f16 = nextCsvField();
    const std::string f17 = nextCsvField();
    if (reduced_) {
        line_.setDataWal(date(f15));
        line_.setDataKsieg(date(f16));
        if (line_.getDataWal() == 0) line_.setDataWal(date(f17));
    } else {
        line_.setDataKsieg(date(f15));
        line_.setDataWal(date(f16));
    }
    const std::string t1 = nextCsvField(), t2 = nextCsvField(), t3 = nextCsvField(), t4 = nextCsvField();
    line_.setTytulem(fromWin(joinParts({t1, t2, t3, t4})));
    const std::string shortAccount = nextCsvField();
    line_.setNwk(fromWin(shortAccount.size() == 12 ? shortAccount : longAccount));
    for (int i = 23; i <= 27; ++i) nextCsvField();
    const std::string n1 = nextCsvField(), n2 = nextCsvField(), n3 = nextCsvField(), n4 = nextCsvField();
    line_.setNazwaAdresKontr(fromWin(joinParts({n1, n2, n3, n4})));
}

}  // namespace vxl
