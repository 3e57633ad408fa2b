/*
 * Turns typed or stored account text into a bare 24-digit number with optional check digits, and
 * back into database fields or grouped display text. Text is normalised, then checked, and only an
 * accepted text replaces the stored parts, so a refused one leaves the object as it was. Setting
 * and loading test just characters and length; the check digits are compared only when a caller
 * asks the three-argument check for it.
 */
#include "NOMARIS/RachunekBankowy.h"

#include "core/Text.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace nms {

RachunekBankowy::RachunekBankowy(const std::string& text) { set(text); }

RachunekBankowy::RachunekBankowy(data::DataSet& ds, const std::string& numberField, const std::string& checkField) {
    load(ds, numberField, checkField);
}

std::string RachunekBankowy::normalize(const std::string& text) {
    std::string s;
    for (char c : core::Trim(text))
        if (c != ' ' && c != '-') s += c;
    return s;
}

// An empty text passes, so check reports it as a wrong length (2), not as a wrong character (1).
bool RachunekBankowy::isAllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int RachunekBankowy::check(const std::string& text) { return check(text, false, false); }

int RachunekBankowy::check(const std::string& text, bool require26, bool verify) {
    const std::string s = normalize(text);
    if (!isAllDigits(s)) return 1;
    if (s.size() == 26) {
        if (verify && s.substr(0, 2) != checkDigits(s.substr(2))) return 3;
        return 0;
    }
    if (s.size() == 24 && !require26) return 0;
    return 2;
}

// Expects digits only. The remainder is carried digit by digit because the 30-digit number fits no
// built-in integer. For 23 zeros and a 1 the tail is 1252100, the remainder 24 and the result 98 -
// 24 = "74".
std::string RachunekBankowy::checkDigits(const std::string& number24) {
    // number followed by "PL00" as digits (P=25, L=21), mod 97, piecewise.
    const std::string digits = number24 + "252100";
    int rest = 0;
    for (char c : digits) rest = (rest * 10 + (c - '0')) % 97;
    // Lies between 2 and 98, so two characters are enough; a value below 10 gets a leading zero.
    const int c = 98 - rest;
    return std::string(1, char('0' + c / 10)) + char('0' + c % 10);
}

std::string RachunekBankowy::errorText(int code) {
    switch (code) {
        case 1: return "Numer rachunku bankowego zawiera niedozwolone znaki";
        case 2: return "Numer rachunku bankowego ma nieprawidłowy rozmiar";
        case 3: return "Nieprawidłowa liczba kontrolna w numerze rachunku bankowego";
        default: return {};
    }
}

bool RachunekBankowy::set(const std::string& text) {
    // Only a really empty text clears the account; blanks or dashes alone normalise to nothing and
    // are refused.
    if (text.empty()) {
        clear();
        return true;
    }
    const std::string s = normalize(text);
    if (check(s) != 0) return false;
    if (s.size() == 26) {
        lk_ = s.substr(0, 2);
        numer_ = s.substr(2);
    } else {
        lk_.clear();
        numer_ = s;
    }
    return true;
}

bool RachunekBankowy::setWithCheck(const std::string& numberText, const std::string& checkText) {
    if (!set(numberText)) return false;
    // Separate check digits replace those cut from a 26-digit number; anything but two digits is
    // ignored without failing.
    if (checkText.size() == 2 && isAllDigits(checkText)) lk_ = checkText;
    return true;
}

bool RachunekBankowy::load(data::DataSet& ds, const std::string& numberField, const std::string& checkField) {
    const data::Field& n = ds.FieldByName(numberField);
    const data::Field& c = ds.FieldByName(checkField);
    return setWithCheck(n.IsNull() ? std::string() : n.AsString(), c.IsNull() ? std::string() : c.AsString());
}

void RachunekBankowy::save(data::DataSet& ds, const std::string& numberField, const std::string& checkField) const {
    data::Field& n = ds.FieldByName(numberField);
    data::Field& c = ds.FieldByName(checkField);
    if (numer_.empty()) n.Clear(); else n.SetAsString(numer_);
    if (lk_.empty()) c.Clear(); else c.SetAsString(lk_);
}

std::string RachunekBankowy::toText(const std::string& sep, bool withCheck) const {
    if (!isDefined()) return {};
    std::string s;
    if (withCheck && !lk_.empty()) s = lk_ + sep;
    for (std::size_t i = 0; i < numer_.size(); i += 4) {
        if (i) s += sep;
        s += numer_.substr(i, 4);
    }
    return s;
}

}  // namespace nms
