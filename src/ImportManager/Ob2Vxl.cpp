#include "Ob2Vxl.h"

#include "Wyciag.h"
#include "core/Convert.h"
#include "core/Text.h"

namespace vxl {

void markLine(Przelew& line, PrzelewDet& det, int idSystemu) {
    det.setStatus("Przydzielony");
    det.setIdSystemu(idSystemu);
    line.setDekret('T');
}

void Ob2Vxl::check(Przelew& line, PrzelewDet& det) {
    const std::string title = line.getTytulem();
    int found = findNrVk(title);
    if (found == 0) found = findNS(title);
    if (found != 0) markLine(line, det, kSysOblig);
}

int Ob2Vxl::findNrVk(const std::string& title) {
    const std::string t = core::TrimLeft(title);
    const auto nr = t.find("NR");
    const auto vk = t.find("VK");
    if (nr == std::string::npos || vk == std::string::npos || nr >= vk) return 0;
    if (vk < nr + 2) return 0;  // "NRK": the two overlap
    const int n = core::StrToIntDef(t.substr(nr + 2, vk - nr - 2), 0);
    if (n != 0) id_ = n;
    return n;
}

int Ob2Vxl::findNS(const std::string& title) {
    const std::string t = core::TrimLeft(title);
    const auto n = t.find('N');
    const auto s = t.find('S');
    if (n == std::string::npos || s == std::string::npos || s != n + 9) return 0;
    const int v = core::StrToIntDef(t.substr(n + 1, 8), 0);
    if (v != 0) id_ = v;
    return v;
}

}  // namespace vxl
