#include "ImportUNL.h"

#include "ImportText.h"

namespace vxl {

using namespace txt;

namespace {
core::TDateTime dayFirst(const std::string& s) { return makeDate(copy(s, 7, 4), copy(s, 4, 2), copy(s, 1, 2)); }
}  // namespace

bool ImportUNL::readRecord(const std::string& record) {
    setRecord(record);
    nextField('\t');
    const std::string own = nextField('\t');
    if (own.find("PL") == std::string::npos) return false;
    line_.setNwk(fromWin(removeAll(own, "PL")));
    nextField('\t');
    line_.setNrKKontr(fromWin(removeAll(nextField('\t'), "PL")));
    line_.setNazwaAdresKontr(fromWin(nextField('\t')));
    line_.setDataKsieg(dayFirst(nextField('\t')));
    line_.setDataWal(dayFirst(nextField('\t')));
    nextField('\t');
    line_.setTytulem(fromWin(nextField('\t')));
    std::string amount = nextField('\t');
    line_.setZnacObc(signMark(amount));
    setAmount(toAmount(replaceAll(amount, ".", ",")));
    return true;
}

}  // namespace vxl
