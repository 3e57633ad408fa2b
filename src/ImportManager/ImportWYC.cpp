#include "ImportWYC.h"

#include <algorithm>

#include "ImportText.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"

namespace vxl {

using namespace txt;

bool ImportWYC::readRecord(const std::string& record) {
    setRecord(record);
    const std::string d = removeAll(nextField('|'), "-");
    recordDate_ = makeDate(copy(d, 1, 4), copy(d, 5, 2), copy(d, 7, 2));
    nextField('|');
    line_.setNwk(fromWin(nextField('|')));
    std::string amount = nextField('|');
    line_.setZnacObc(signMark(amount));
    setAmount(toAmount(amount));
    nextField('|');
    const std::string valueText = nextField('|');
    core::TDateTime value = 0;
    if (!core::TryStrToDate(fromWin(valueText), value))
        throw core::EConvertError("'" + fromWin(valueText) + "' nie jest poprawną datą");
    line_.setDataWal(value);
    line_.setDataKsieg(value);
    const std::string t1 = nextField('|'), t2 = nextField('|'), t3 = nextField('|'), t4 = nextField('|');
    line_.setTytulem(fromWin(joinParts({t1, t2, t3, t4})));
    const std::string account = nextField('|');
    const auto dash = account.find('-');
    const bool one = std::count(account.begin(), account.end(), '-') == 1;
    line_.setNrKKontr(fromWin(one ? account.substr(dash + 1) : account));
    const std::string a1 = nextField('|'), a2 = nextField('|'), a3 = nextField('|'), a4 = nextField('|');
    const std::string b1 = nextField('|'), b2 = nextField('|'), b3 = nextField('|'), b4 = nextField('|');
    std::string name = joinParts({a1, a2, a3, a4}) + " ";
    for (const std::string* p : {&b1, &b2, &b3, &b4}) name += *p + " ";
    line_.setNazwaAdresKontr(fromWin(trimRight(name)));
    line_.setDekret('N');
    line_.setSaldoPoczData(recordDate_);
    line_.setSaldoKoncData(recordDate_);
    return true;
}

}  // namespace vxl
