#include "ImportSTAMBR.h"

#include "ImportText.h"

namespace vxl {

using namespace txt;

namespace {
struct Letter {
    const char* utf8;
    const char* win;
};
constexpr Letter kLetters[] = {
    {"\xC4\x84", "\xA5"}, {"\xC4\x86", "\xC6"}, {"\xC4\x98", "\xCA"}, {"\xC5\x81", "\xA3"}, {"\xC5\x83", "\xD1"},
    {"\xC3\x93", "\xD3"}, {"\xC5\x9A", "\x8C"}, {"\xC5\xB9", "\x8F"}, {"\xC5\xBB", "\xAF"}, {"\xC4\x85", "\xB9"},
    {"\xC4\x87", "\xE6"}, {"\xC4\x99", "\xEA"}, {"\xC5\x82", "\xB3"}, {"\xC5\x84", "\xF1"}, {"\xC3\xB3", "\xF3"},
    {"\xC5\x9B", "\x9C"}, {"\xC5\xBA", "\x9F"}, {"\xC5\xBC", "\xBF"},
};
}  // namespace

std::string ImportSTAMBR::fromUtf8(const std::string& text) {
    std::string t = text;
    for (const Letter& l : kLetters)
        if (t.find(l.utf8) != std::string::npos) t = replaceAll(t, l.utf8, l.win);
    return t;
}

bool ImportSTAMBR::isTagLine() const { return !cur_.empty() && cur_[0] == ':'; }

void ImportSTAMBR::collectText() {
    if (cur_.size() < 2) return;
    const std::string code = cur_.substr(0, 2);
    const std::string text = cur_.substr(2);
    if (code == "00") booking_ += text;
    else if (code == "20" || code == "21" || code == "22" || code == "23") title_ += text;
    else if (code == "30" || code == "31") bank_ += text;
    else if (code == "32" || code == "33" || code == "34") name_ = joinNameAddress(name_, text);
    else if (code == "38") account_ += text;
}

void ImportSTAMBR::onEntry() {
    entryDates(7);
    line_.setZnacObc(debitCredit());
    setAmount(amount());
    line_.setKodKsieg(fromWin(bookingCode()));
    line_.setRefK(fromWin(customerRef()));
    line_.setRefB(fromWin(bankRef()));
}

void ImportSTAMBR::beginRun() {
    booking_.clear();
    title_.clear();
    bank_.clear();
    name_.clear();
    account_.clear();
}

void ImportSTAMBR::closeLine() {
    line_.setOpisKsieg(fromWin(fromUtf8(booking_)));
    line_.setNazwaAdresKontr(fromWin(fromUtf8(name_)));
    line_.setTytulem(fromWin(fromUtf8(title_)));
    line_.setNrBKontr(fromWin(bank_));
    line_.setNrKKontr(fromWin(account_));
    line_.setDekret('N');
    setAmount(det_.getKwota());
    applyRules();
    appendLine();
    line_.setNwk(ownAccount_);
    line_.clearDets();
    info_.clear();
    beginRun();
    entryPending_ = false;
}

}  // namespace vxl
