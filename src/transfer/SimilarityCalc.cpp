/*
 * Rates a candidate by adding up the weights of the fields that agree and dividing by the weights
 * of the fields that could be compared. compare() clears both sums, and field() raises them for
 * the person part and then the address part. The sums are members, so one object can rate many
 * candidates in turn but not two at once.
 */
#include "transfer/SimilarityCalc.h"

#include <algorithm>

#include "core/Text.h"

namespace nms {

namespace {
std::string withoutDashes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}
}  // namespace

SimilarityCalc::SimilarityCalc(const Podmiot& reference) : reference_(reference) {}

// A field empty on both sides doesn't count at all; one filled on a single side raises the maximum
// only and so lowers the percent. Case is ignored.
void SimilarityCalc::field(const std::string& a, const std::string& b, double weight) {
    if (a.empty() && b.empty()) return;
    maximum_ += weight;
    if (core::AnsiSameText(a, b)) score_ += weight;
}

int SimilarityCalc::compare(const Podmiot& candidate) {
    score_ = 0;
    maximum_ = 0;
    comparePersons(candidate);
    compareAddresses(candidate);
    // Two entities with nothing filled leave the maximum at 0, which must not be divided by.
    if (maximum_ <= 0 || score_ <= 0) return 0;
    // The fraction is cut off: an equal NIP (20), a different name (20) and an equal postal code
    // (5) give 25 of 45, so 55.
    return static_cast<int>(score_ * 100.0 / maximum_);
}

void SimilarityCalc::comparePersons(const Podmiot& c) {
    const Podmiot& r = reference_;
    field(withoutDashes(r.getNip().text()), withoutDashes(c.getNip().text()), 20);
    field(r.getRegon(), c.getRegon(), 20);
    const char kind = r.getRodzajObslugiwany();
    // Entities of different kinds share no detail fields, so the general name stands in for them,
    // as it does for couples and kind N.
    if (kind != c.getRodzajObslugiwany() || kind == 'M' || kind == 'N') {
        field(r.getNazwa(), c.getNazwa(), 20);
        return;
    }
    if (kind == 'F') {
        const OsobaFiz& a = r.getOsobaFiz();
        const OsobaFiz& b = c.getOsobaFiz();
        field(a.getPesel(), b.getPesel(), 20);
        field(a.getNazwisko(), b.getNazwisko(), 20);
        field(a.getImie(), b.getImie(), 20);
        field(a.getImieDrugie(), b.getImieDrugie(), 10);
        field(a.getImieOjca(), b.getImieOjca(), 5);
        field(a.getImieMatki(), b.getImieMatki(), 5);
        field(a.getNrDowodu(), b.getNrDowodu(), 10);
        field(a.getMiejsceUr(), b.getMiejsceUr(), 2);
    } else if (kind == 'P') {
        const OsobaPrw& a = r.getOsobaPrw();
        const OsobaPrw& b = c.getOsobaPrw();
        field(a.getNazwaPln(), b.getNazwaPln(), 20);
        field(a.getNazwaSkr(), b.getNazwaSkr(), 20);
        field(a.getKrs(), b.getKrs(), 20);
    }
}

void SimilarityCalc::compareAddresses(const Podmiot& c) {
    const Adres& a = reference_.getAdres();
    const Adres& b = c.getAdres();
    field(a.getMiasto(), b.getMiasto(), 10);
    field(a.getUlica(), b.getUlica(), 10);
    field(a.getDom(), b.getDom(), 10);
    field(a.getLokal(), b.getLokal(), 10);
    field(a.getKod(), b.getKod(), 5);
    field(a.getPoczta(), b.getPoczta(), 5);
    field(a.getTypUlicy(), b.getTypUlicy(), 2);
}

}  // namespace nms
