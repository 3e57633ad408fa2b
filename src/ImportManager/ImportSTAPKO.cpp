#include "ImportSTAPKO.h"

#include "ImportText.h"
#include "core/PlConv.h"

namespace vxl {

using namespace txt;

std::string ImportSTAPKO::title() const {
    if (plainInfo()) return plainTitle(core::PlConv::PL_ISO);
    std::string t;
    for (int code = 20; code <= 26; ++code) t += trimRight(subfield(std::to_string(code))) + " ";
    return clean(toWin(copy(t, 1, 300), core::PlConv::PL_ISO));
}

std::string ImportSTAPKO::counterpartyName() const {
    return clean(toWin(subfield("27") + " " + subfield("28") + " " + subfield("29"), core::PlConv::PL_ISO));
}

}  // namespace vxl
