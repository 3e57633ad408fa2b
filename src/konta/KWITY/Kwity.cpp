/*
 * Sums, finds, copies and clears the receipts of a run, and keeps one process-wide set for
 * reprinting.
 */
#include "Kwity.h"

namespace kwity {

Currency TKwit::Suma() const {
    Currency s;
    for (const auto& p : *this) s += p.Razem;
    return s;
}

const TKwitPos& TKwit::Pierwsza() const {
    // Static, so the reference returned for an empty receipt stays valid.
    static const TKwitPos none;
    return empty() ? none : front();
}

TKwity& TKwity::operator=(const TKwity& o) {
    // Without this test, self-assignment would clear the receipts before copying them.
    if (this == &o) return *this;
    std::map<TKwitKey, TKwit>::clear();
    for (const auto& [k, v] : o) emplace(k, v);
    NazwaPlatnika = o.NazwaPlatnika;
    AdresPlatnika = o.AdresPlatnika;
    NipPlatnika = o.NipPlatnika;
    Operator = o.Operator;
    return *this;
}

void TKwity::Clear() {
    std::map<TKwitKey, TKwit>::clear();
    NazwaPlatnika.clear();
    AdresPlatnika.clear();
    NipPlatnika.clear();
}

int TKwity::LiczbaPozycji() const {
    int n = 0;
    for (const auto& [k, v] : *this) n += static_cast<int>(v.size());
    return n;
}

TKwit& TKwity::Kwit(const TKwitKey& key) {
    // An existing receipt is left untouched; a new one starts with default values.
    return try_emplace(key).first->second;
}

TKwity& OstatnieKwity() {
    static TKwity last;
    return last;
}

} // namespace kwity
