#include "ImportSTA2.h"

#include "ImportText.h"
#include "core/PlConv.h"

namespace vxl {

using namespace txt;

bool ImportSTA2::isTagLine() const { return !cur_.empty() && cur_[0] == ':'; }

void ImportSTA2::onEntry() {
    entryDates(5);
    line_.setZnacObc(debitCredit());
    setAmount(amount());
}

std::string ImportSTA2::title() const {
    if (plainInfo()) return plainTitle(core::PlConv::PL_ISO);
    std::string t;
    for (int code = 20; code <= 26; ++code) t += trimRight(subfield(std::to_string(code))) + " ";
    return clean(toWin(copy(t, 1, 300), core::PlConv::PL_ISO));
}

std::string ImportSTA2::counterpartyName() const {
    return clean(toWin(subfield("27") + " " + subfield("28") + " " + subfield("29"), core::PlConv::PL_ISO));
}

std::string ImportSTA2::counterpartyAddress() {
    const std::string a = subfield("62");
    const std::string account = subfield("61");
    if (!account.empty()) line_.setNwk(fromWin(account));
    return clean(toWin(a, core::PlConv::PL_LAT));
}

}  // namespace vxl
