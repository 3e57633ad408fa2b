#include "ImportSTASAP.h"

#include "ImportText.h"
#include "core/PlConv.h"

namespace vxl {

using namespace txt;

void ImportSTASAP::onAccount() {
    ownAccount_ = fromWin(copy(cur_, 5, 28));
    line_.setNwk(ownAccount_);
}

std::string ImportSTASAP::keyValue(const std::string& keyword) const {
    const auto k = info_.find(keyword);
    if (k == std::string::npos) return {};
    const std::string rest = info_.substr(k + keyword.size());
    const auto slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

std::string ImportSTASAP::title() const {
    const long p = pos("/", info_);
    std::string t = from(info_, p + 10);
    auto cut = t.find("/OB/");
    if (cut == std::string::npos) cut = t.find("/REF/");
    t = cut == std::string::npos ? std::string() : t.substr(0, cut);
    return clean(toWin(t, core::PlConv::PL_LAT));
}

std::string ImportSTASAP::counterpartyName() const {
    std::string name;
    for (const char* k : {"/OB/", "/OB1/", "/OB2/", "/OB3/", "/OB4/", "/OB5/", "/BO/"}) name += keyValue(k) + " ";
    return clean(toWin(name, core::PlConv::PL_LAT));
}

std::string ImportSTASAP::counterpartyAccount() const {
    const auto ref = info_.find("/REF/");
    if (ref == std::string::npos) return {};
    std::size_t b = ref;
    while (b > 0 && info_[b - 1] >= '0' && info_[b - 1] <= '9') --b;
    return removeAll(removeAll(toWin(info_.substr(b, ref - b), core::PlConv::PL_LAT), "'"), "\"");
}

void ImportSTASAP::closeLine() {
    line_.setTytulem(fromWin(title()));
    line_.setNazwaAdresKontr(fromWin(counterpartyName()));
    line_.setNrKKontr(fromWin(counterpartyAccount()));
    line_.setDekret('N');
    setAmount(det_.getKwota());
    if (virtualOn()) virt_.check(line_, det_);
    appendLine();
    info_.clear();
    entryPending_ = false;
}

}  // namespace vxl
