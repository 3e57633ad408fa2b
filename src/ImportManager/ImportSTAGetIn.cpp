#include "ImportSTAGetIn.h"

#include "ImportText.h"
#include "core/PlConv.h"

namespace vxl {

using namespace txt;

bool ImportSTAGetIn::isTagLine() const { return !cur_.empty() && cur_[0] == ':'; }

void ImportSTAGetIn::collectText() { info_ += cur_ + ">>"; }

void ImportSTAGetIn::onAccount() { line_.setNwk(fromWin(copy(cur_, 5, 28))); }

core::TDateTime ImportSTAGetIn::makeDate4(int year, int month, int day) const {
    return txt::makeDate(copy(cur_, year, 4), copy(cur_, month, 2), copy(cur_, day, 2));
}

void ImportSTAGetIn::onOpeningBalance() {
    line_.setSaldoPoczData(makeDate4(7, 12, 15));
    line_.setSaldoPocz(balance());
}

void ImportSTAGetIn::onClosingBalance() {
    line_.setSaldoKoncData(makeDate4(7, 12, 15));
    line_.setSaldoKonc(balance());
    setClosingBalances(stmtCount_);
}

void ImportSTAGetIn::onEntry() {
    const core::TDateTime d = makeDate(5, 7, 9);
    line_.setDataKsieg(d);
    line_.setDataWal(d);
    markPos_ = 11;
    line_.setZnacObc(debitCredit());
    setAmount(amount());
    line_.setKodKsieg(fromWin(bookingCode()));
    line_.setRefK(fromWin(customerRef()));
    line_.setRefB(fromWin(bankRef()));
}

void ImportSTAGetIn::onInfo() {
    info_.clear();
    line_.setNrBKontr(fromWin(copy(cur_, 5, 28)));
}

// The first collected line is the name; what follows it is the title.
std::string ImportSTAGetIn::counterpartyName() const {
    const auto cut = info_.find(">>");
    std::string name;
    if (cut == std::string::npos) {
        rest_ = info_;
    } else {
        name = info_.substr(0, cut);
        rest_ = info_.substr(cut + 2);
    }
    return clean(toWin(name, core::PlConv::PL_LAT));
}

std::string ImportSTAGetIn::title() const {
    std::string t = removeAll(toWin(rest_, core::PlConv::PL_LAT), "'");
    return halveBlanks(removeAll(t, ">>"));
}

void ImportSTAGetIn::closeLine() {
    line_.setNazwaAdresKontr(fromWin(counterpartyName()));
    line_.setTytulem(fromWin(title()));
    line_.setDekret('N');
    setAmount(det_.getKwota());
    if (virtualOn()) virt_.check(line_, det_);
    appendLine();
    info_.clear();
    rest_.clear();
    entryPending_ = false;
}

}  // namespace vxl
