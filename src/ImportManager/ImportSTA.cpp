#include "ImportSTA.h"

#include <cctype>

#include "FileReader.h"
#include "ImportText.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "core/PlConv.h"
#include "manager/config/VKException.h"
#include "manager/db/VirtAccountNum.h"

namespace vxl {

using namespace txt;

void ImportSTA::doRun(const std::string& path) {
    // Every run starts afresh: nothing of the last file's header or state carries over.
    accountSeen_ = false;
    skipping_ = false;
    ownAccount_ = "-1";
    wyciag_.clear();
    line_ = Przelew();
    det_ = PrzelewDet();
    resetLine();
    beginRun();
    fileName_ = core::ExtractFileName(path);
    FileReader reader(0);
    bool have = reader.open(path, 0);
    initStatement(path);
    startProgress(path);
    prevTag_.clear();
    stmtCount_ = 0;
    closed_ = true;
    entryPending_ = false;
    info_.clear();
    stmtActive_ = anyStatement_ = openingSeen_ = closingSeen_ = false;
    stmtFirst_ = 0;
    stmtNo_.clear();
    stmtRef_.clear();
    while (true) {
        cur_ = reader.line();
        tag_ = copy(cur_, 1, 3);
        tick();
        parseLine();
        if (!have || !reader.next()) break;
    }
    completeStatement();
    resetLine();
    if (requiresAccount() && !anyStatement_)
        throw EStatementRefused("Plik '" + fileName_ +
                                "' nie jest wyciągiem bankowym w formacie MT940: nie ma w nim żadnego wyciągu "
                                "(linii :20:, :25:, :60F:, :61:, :62F:).");
    if (requiresAccount() && !accountSeen_)
        throw mng::VKEDefault("Brak kont urzędu", "\rWyciag& ImportSTA::run(const AnsiString& _Path)",
                              "ImportManager\\ImportSTA", "ImportSTA::run", 97);
}

void ImportSTA::completeStatement() {
    if (!skipping_ && (entryPending_ || (!closed_ && stmtCount_ == 0))) closeLine();
    entryPending_ = false;
    resetLine();
    stmtCount_ = 0;
    closed_ = true;
    endStatement();
}

std::string ImportSTA::statementName() const {
    std::string name = "Wyciąg";
    if (!stmtNo_.empty()) name += " nr " + stmtNo_;
    if (!stmtRef_.empty()) name += (stmtNo_.empty() ? " " : " (") + stmtRef_ + (stmtNo_.empty() ? "" : ")");
    return name;
}

void ImportSTA::refuse(const std::string& why) const {
    throw EStatementRefused(statementName() + " w pliku '" + fileName_ + "' " + why +
                            "\nPlik jest niepełny (ucięty) lub uszkodzony: nie wczytano z niego żadnej operacji.");
}

void ImportSTA::endStatement() {
    if (stmtActive_) {
        if (!openingSeen_) refuse("nie ma salda otwarcia (:60F:).");
        if (!closingSeen_) refuse("urywa się przed saldem zamknięcia (:62F:).");
        // Credits raise the balance and debits lower it; a reversed credit is a debit and a
        // reversed debit a credit.
        Currency credits, debits;
        for (std::size_t i = stmtFirst_; i < wyciag_.size(); ++i) {
            const Przelew& p = wyciag_[i];
            const std::string& m = p.getZnacObc();
            if (m == "C" || m == "RD")
                credits += p.getKwota();
            else if (m == "D" || m == "RC")
                debits += p.getKwota();
            else if (p.getKwota() != Currency())
                refuse("ma operację bez znaku uznania lub obciążenia (" + core::FormatCurr("0.00", p.getKwota()) +
                       ").");
        }
        const Currency computed = opening_ + credits - debits;
        if (computed != closing_) {
            const auto zl = [](Currency c) { return core::FormatCurr("###,###,##0.00", c); };
            refuse("nie zgadza się z saldem zamknięcia: saldo otwarcia " + zl(opening_) + " zł + uznania " +
                   zl(credits) + " zł - obciążenia " + zl(debits) + " zł = " + zl(computed) +
                   " zł, a saldo zamknięcia wynosi " + zl(closing_) + " zł.");
        }
    }
    stmtActive_ = openingSeen_ = closingSeen_ = false;
    opening_ = closing_ = Currency();
    stmtNo_.clear();
    stmtRef_.clear();
    if (wyciag_.size() > stmtFirst_) handOver();
    stmtFirst_ = wyciag_.size();
}

bool ImportSTA::isTagLine() const {
    if (cur_.empty() || cur_[0] != ':') return false;
    return !reduced_ || (cur_.size() > 1 && std::isdigit(static_cast<unsigned char>(cur_[1])));
}

void ImportSTA::collectText() { info_ += cur_; }

void ImportSTA::parseLine() {
    // A new statement ends the last one, closed by "-" or not: its pending entry is
    // completed, and the count of its lines that a ":62" gives the closing balance starts
    // again, so that no line gets the next statement's balance.
    if (tag_ == ":20") {
        if (entryPending_ && !skipping_) closeLine();
        entryPending_ = false;
        resetLine();
        stmtCount_ = 0;
        closed_ = true;
        endStatement();
        onReference();
        closed_ = false;
        if (!skipping_) stmtRef_ = trimRight(line_.getPoczKom());
    }
    if (!skipping_) {
        if (tag_ == ":25") {
            accountSeen_ = true;
            onAccount();
        } else if (tag_ == ":28") {
            onStatementNo();
        } else if (tag_ == ":60") {
            onOpeningBalance();
        } else if (tag_ == ":61") {
            if (entryPending_) closeAndCount();
            onEntry();
            entryPending_ = true;
        } else if (tag_ == ":62") {
            if (entryPending_) closeAndCount();
            onClosingBalance();
        } else if (tag_ == ":86") {
            onInfo();
        }
        if (tag_ == ":20" || tag_ == ":25" || tag_ == ":28" || tag_ == ":60" || tag_ == ":61" || tag_ == ":62" ||
            tag_ == ":86")
            stmtActive_ = anyStatement_ = true;
        // The balance's own mark (its sixth character) gives its sign.
        const bool debitBalance = cur_.size() > 5 && cur_[5] == 'D';
        if (tag_ == ":28") stmtNo_ = trimRight(line_.getNrWycMc());
        if (tag_ == ":60") {
            opening_ = debitBalance ? -line_.getSaldoPocz() : line_.getSaldoPocz();
            openingSeen_ = true;
        } else if (tag_ == ":62") {
            closing_ = debitBalance ? -line_.getSaldoKonc() : line_.getSaldoKonc();
            closingSeen_ = true;
        }
    }
    const bool tagLine = isTagLine();
    const bool endLine = !cur_.empty() && cur_[0] == '-' &&
                         (prevTag_ == ":62" || prevTag_ == ":64" || trimRight(cur_) == "-");
    if (endLine) {
        if (skipping_) entryPending_ = false;
        completeStatement();
    } else if (!tagLine && !cur_.empty() && !skipping_) {
        collectText();
    }
    if (tagLine) prevTag_ = tag_;
}

void ImportSTA::onReference() {
    if (cur_.find(":20:STARTDISP") != std::string::npos) {
        skipping_ = true;
        return;
    }
    skipping_ = false;
    line_.setPoczKom(fromWin(copy(cur_, 5, 80)));
}

void ImportSTA::onAccount() {
    const long p = pos("PL", cur_);
    ownAccount_ = fromWin(copy(cur_, p + 2, 30));
    line_.setNwk(ownAccount_);
}

void ImportSTA::onStatementNo() { line_.setNrWycMc(fromWin(copy(cur_, 6, 80))); }

void ImportSTA::onOpeningBalance() {
    line_.setSaldoPoczData(makeDate(7, 9, 11));
    line_.setSaldoPocz(balance());
}

void ImportSTA::entryDates(int valueAt) {
    line_.setDataWal(makeDate(valueAt, valueAt + 2, valueAt + 4));
    // The entry date (MMDD) is optional; without it the booking date is the value date.
    const int entryAt = valueAt + 6;
    bool hasEntryDate = cur_.size() >= static_cast<std::size_t>(entryAt + 3);
    for (int i = 0; hasEntryDate && i < 4; ++i)
        hasEntryDate = std::isdigit(static_cast<unsigned char>(cur_[entryAt - 1 + i])) != 0;
    if (hasEntryDate) {
        line_.setDataKsieg(makeDate(valueAt, entryAt, entryAt + 2));
        markPos_ = entryAt + 4;
    } else {
        line_.setDataKsieg(line_.getDataWal());
        markPos_ = entryAt;
    }
}

void ImportSTA::onEntry() {
    entryDates(5);
    line_.setZnacObc(debitCredit());
    setAmount(amount());
    line_.setKodKsieg(fromWin(bookingCode()));
    line_.setRefK(fromWin(customerRef()));
    line_.setRefB(fromWin(bankRef()));
}

void ImportSTA::onClosingBalance() {
    line_.setSaldoKoncData(makeDate(7, 9, 11));
    line_.setSaldoKonc(balance());
    setClosingBalances(stmtCount_);
}

void ImportSTA::onInfo() {
    sep_ = pickSeparator();
    info_ = cur_;
}

core::TDateTime ImportSTA::makeDate(int year, int month, int day) const {
    return txt::makeDate("20" + copy(cur_, year, 2), copy(cur_, month, 2), copy(cur_, day, 2));
}

std::string ImportSTA::balanceCurrency() const {
    // The three letters right before the amount's digits.
    const long c = pos(",", cur_);
    long first = c;
    while (first > 1 && std::isdigit(static_cast<unsigned char>(cur_[first - 2]))) --first;
    if (c == 0 || first < 4) return {};
    const std::string code = copy(cur_, first - 3, 3);
    for (char ch : code)
        if (ch < 'A' || ch > 'Z') return {};
    return code;
}

Currency ImportSTA::balance() const {
    const long c = pos(",", cur_);
    const long p = pos("PLN", cur_);
    if (p == 0) {
        // A statement of a foreign-currency account (a multi-currency file holds one per
        // currency): its amounts are not złoty, so none of the file is taken.
        if (const std::string code = balanceCurrency(); !code.empty())
            throw EStatementRefused("Wyciąg rachunku prowadzonego w walucie " + code + " (plik '" + fileName_ +
                                  "', linia " + std::to_string(lineNo_) + ": '" + fromWin(trimRight(cur_)) +
                                  "').\nWczytywane są tylko wyciągi rachunków w złotych (PLN).");
    }
    if (c == 0 || p == 0 || c < p) throw core::EConvertError("'" + fromWin(cur_) + "' nie zawiera poprawnego salda");
    return toAmount(copy(cur_, p + 3, c - p + 3));
}

std::string ImportSTA::pickSeparator() const {
    if (cur_.find('^') != std::string::npos) return "^";
    if (cur_.find('<') != std::string::npos) return "<";
    if (cur_.find('~') != std::string::npos) return "~";
    return "%%";
}

void ImportSTA::setClosingBalances(int n) {
    const std::size_t size = wyciag_.size();
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), size);
    for (std::size_t i = size - count; i < size; ++i) {
        wyciag_.lineAt(i).setSaldoKoncData(line_.getSaldoKoncData());
        wyciag_.lineAt(i).setSaldoKonc(line_.getSaldoKonc());
    }
}

std::string ImportSTA::subfield(const std::string& code) const {
    // The first separator followed by the code; the value runs from the third character
    // after the separator's start to the next one-character separator.
    const auto codeAt = [&](std::size_t p) {
        if (p + code.size() > info_.size()) return false;
        for (std::size_t i = 0; i < code.size(); ++i)
            if (info_[p + i] != code[i]) return false;
        return true;
    };
    std::size_t f = 0;
    while ((f = info_.find(sep_, f)) != std::string::npos && !codeAt(f + sep_.size())) ++f;
    if (f == std::string::npos || f + 3 >= info_.size()) return {};
    const std::size_t end = sep_.size() == 1 ? info_.find(sep_[0], f + 3) : std::string::npos;
    std::string out = info_.substr(f + 3, end == std::string::npos ? std::string::npos : end - (f + 3));
    return out == "0" ? std::string() : out;
}

bool ImportSTA::plainInfo() const { return sep_ == "%%" && info_.find("%%") == std::string::npos; }

std::string ImportSTA::plainTitle(int codePage) const {
    std::string text = info_.compare(0, 4, ":86:") == 0 ? info_.substr(4) : info_;
    return clean(toWin(trimRight(text), codePage));
}

std::string ImportSTA::bookingText() const {
    return copy(subfield("00") + subfield("10"), 1, 80);
}

std::string ImportSTA::title() const {
    if (plainInfo()) return plainTitle(core::PlConv::PL_LAT);
    std::string t;
    for (int code = 20; code <= 27; ++code) t += trimRight(subfield(std::to_string(code))) + " ";
    return clean(toWin(copy(t, 1, 300), core::PlConv::PL_LAT));
}

std::string ImportSTA::bankCode() const { return copy(subfield("30"), 1, 80); }

std::string ImportSTA::counterpartyAccount() const { return copy(subfield("38"), 1, 80); }

std::string ImportSTA::counterpartyName() const {
    return clean(toWin(subfield("32") + " " + subfield("33"), core::PlConv::PL_LAT));
}

std::string ImportSTA::counterpartyAddress() {
    std::string a = subfield("62");
    const std::string v = subfield("63SWRK");
    if (!v.empty()) {
        const std::string tail = copy(v, 6, 17);
        const std::string sort = copy(line_.getNwk(), 3, 8);
        line_.setNwk(mng::VirtAccountNum::calculateCheckDigits(sort + tail) + sort + tail);
    } else {
        a.push_back(' ');
        a.append(subfield("63"));
    }
    return clean(toWin(a, core::PlConv::PL_LAT));
}

std::string ImportSTA::debitCredit() {
    const char c1 = markPos_ >= 1 && static_cast<std::size_t>(markPos_) <= cur_.size() ? cur_[markPos_ - 1] : '\0';
    const char n = static_cast<std::size_t>(markPos_) < cur_.size() ? cur_[markPos_] : '\0';
    markLen_ = 0;
    const char* m = "";
    if (c1 == 'R' && n == 'D') {
        m = "RD";
        markLen_ = 2;
    } else if (c1 == 'D') {
        m = "D";
        markLen_ = n == 'N' ? 2 : 1;
    } else if (c1 == 'R' && n == 'C') {
        m = "RC";
        markLen_ = 2;
    } else if (c1 == 'C') {
        m = "C";
        markLen_ = n == 'N' ? 2 : 1;
    }
    mark_.assign(m);
    return mark_;
}

Currency ImportSTA::amount() {
    const long start = markPos_ + markLen_;
    commaPos_ = pos(",", cur_);
    if (commaPos_ < start) throw core::EConvertError("'" + fromWin(from(cur_, start)) + "' nie jest poprawną kwotą");
    return toAmount(copy(cur_, start, commaPos_ + 2 - start + 1));
}

std::string ImportSTA::bookingCode() const { return copy(cur_, commaPos_ + 3, 4); }

std::string ImportSTA::customerRef() {
    slashesPos_ = pos("//", cur_);
    if (slashesPos_ == 0) return {};
    return copy(cur_, commaPos_ + 7, slashesPos_ - (commaPos_ + 7));
}

std::string ImportSTA::bankRef() {
    slashesPos_ = pos("//", cur_);
    if (slashesPos_ == 0) return {};
    return copy(cur_, slashesPos_ + 2, 16);
}

void ImportSTA::closeLine() {
    line_.setOpisKsieg(fromPage(bookingText(), core::PlConv::PL_LAT));
    const std::string address = counterpartyAddress();
    const std::string name = counterpartyName();
    line_.setNazwaAdresKontr(fromWin(joinNameAddress(name, address)));
    line_.setTytulem(fromWin(title()));
    line_.setNrBKontr(fromWin(bankCode()));
    line_.setNrKKontr(fromWin(counterpartyAccount()));
    line_.setDekret('N');
    setAmount(det_.getKwota());
    applyRules();
    appendLine();
    line_.setNwk(ownAccount_);
    info_.clear();
    entryPending_ = false;
}

void ImportSTA::closeAndCount() {
    closeLine();
    ++stmtCount_;
}

void ImportSTA::resetLine() {
    line_.setOpisKsieg({});
    line_.setNazwaAdresKontr({});
    line_.setTytulem({});
    line_.setNrBKontr("-1");
    line_.setNrKKontr("-1");
    line_.setDekret('N');
    det_.setChecked('T');
    det_.setStatus({});
    det_.setIdSystemu(kSysNone);
    det_.setKwota(Currency());
    line_.setDataKsieg(0);
    line_.setDataWal(0);
    line_.setZnacObc({});
    line_.setKodKsieg({});
    line_.setRefK({});
    line_.setRefB({});
}

}  // namespace vxl
