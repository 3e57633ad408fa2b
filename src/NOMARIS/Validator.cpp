/*
 * Checks NIP, PESEL, REGON and KRS numbers and turns error codes into messages. The free check
 * functions trim the text and stop at the first failed test; those for NIP, PESEL and REGON return
 * small codes of their own, which Validator maps to data-error codes after taking the required and
 * validate switches from its parameters. DataPesel splits a date into year, month and day, and the
 * PESEL check uses it to test the birth date. The two catalogues are constant single instances
 * searched by code, and the update-error one also by constraint name.
 */
#include "NOMARIS/Validator.h"

#include "core/Text.h"
#include "data/Field.h"

namespace nms {

namespace Errors {

// The codes belong to this catalogue alone: -11 is a missing surname here but a repeated NIP among
// the update errors, so a code must be looked up in the catalogue it came from. The check
// functions return these numbers as literals, so renumbering an entry means changing them too.
DatErrContainer::DatErrContainer()
    : items_{
          {-1, "Nazwa podmiotu nie została określona"},
          {-2, "Niepoprawny rodzaj osoby"},
          {-3, "Data zarejestrowania nie została określona"},
          {-4, "Nazwa operatora rejestrującego podmiot nie została określona"},
          {-5, "Niepoprawny kod źródła danych osobowych"},
          {-6, "Nazwa operatora zmieniającego dane nie została określona"},
          {-7, "Numeru NIP nie został określony"},
          {-8, "Długość numeru NIP jest nieprawidłowa (numer musi składać się z 10 cyfr)"},
          {-9, "Format numeru NIP jest nieprawidłowy (dopuszczalne są tylko numery 10 cyfrowe)"},
          {-10, "Wartość numeru NIP jest nieprawidłowa (błąd podczas sprawdzania sumy kontrolnej)"},
          {-11, "Nazwisko osoby fizycznej nie zostało określone"},
          {-12, "Imię osoby fizycznej nie zostało określone"},
          {-13, "Niepoprawny kod płci"},
          {-14, "Numer PESEL osoby fizycznej nie został określony"},
          {-15, "Długość numeru PESEL jest nieprawidłowa (powinno być 11 cyfr)"},
          {-16, "Numer PESEL musi się składać z jedenastu cyfr"},
          {-17, "Pierwsze sześć cyfr numeru PESEL nie tworzy prawidłowej daty"},
          {-18, "Wartość numeru PESEL jest nieprawidłowa (błąd podczas sprawdzania sumy kontrolnej)"},
          {-21, "Nazwa osoby prawnej nie została określona"},
          {-22, "Nazwa skrócona osoby prawnej nie została określona"},
          {-23, "Numer REGON osoby prawnej nie został określony"},
          {-24, "Długość numeru REGON jest nieprawidłowa (powinno być co najmniej 9 cyfr)"},
          {-25, "Numer REGON może się składać z co najwyżej 14 cyfr"},
          {-26, "Długość numeru KRS jest nieprawidłowy (powinno być dokładnie 10 cyfr)"},
          {-27, "Numer KRS musi składać się z dokładnie 10 cyfr"},
          {-31, "Brak nazwy małżeństwa"},
          {-32, "Identyfikator męża nie został określony"},
          {-33, "Identyfikator żony nie został określony"},
          {-41, "Nazwa miejscowości nie została określona"},
          {-42, "Niepoprawny typ adresu"},
          {-43, "Niepoprawny format numeru domu (dopuszczalne są tylko co najwyżej cztery cyfry lub litery "
                "przed znakiem dzielenia '/' i cztery - po znaku dzielenia)"},
      } {}

const DatErrContainer& DatErrContainer::instance() {
    // Built on the first call; the language makes this initialisation happen once even when
    // threads race for it.
    static const DatErrContainer c;
    return c;
}

DatErrDescp DatErrContainer::find(int code) const {
    for (const auto& e : items_)
        if (e.code == code) return e;
    // An unknown code gives an empty descriptor with code 0, so dataErrorText(0), the result of a
    // passed check, is an empty text.
    return {};
}

// Entries with an empty constraint can be found only by code. Constraint names must be written in
// capitals, because findByMessage compares them with an upper-cased message.
UpdErrContainer::UpdErrContainer()
    : items_{
          {-1, "Błąd podczas zapisywania danych", ""},
          {-11, "Powtórzony numer NIP", ""},
          {-12, "Powtórzony numer PESEL", ""},
          {-13, "Powtórzony numer REGON", ""},
          {-21, "Niepoprawna wartość rodzaju osoby", "NM_CST_MN_RODZAJ_OSB"},
          {-22, "Nieokreślona nazwa podmiotu (NM_MAIN)", "NM_CST_MN_NAZWA"},
          {-23, "Niepoprawna wartość typu źródła danych osobowych", "NM_CST_MN_CHG_KOD"},
          {-24, "Niepoprawna wartość rodzaju danych adresowych", "NM_CST_ADR_TYP_ADRESU"},
          {-25, "Nieokreślona nazwa miejscowości", "NM_CST_ADR_MIASTO"},
          {-26, "Nieokreślone nazwisko osoby fizycznej", "NM_CST_FIZ_NAZWISKO"},
          {-27, "Nieokreślone imię osoby fizycznej", "NM_CST_FIZ_IMIE"},
          {-28, "Niepoprawna wartość rodzaju płci", "NM_CST_FIZ_PLEC"},
          {-29, "Niepoprawna wartość typu dokumentu tożsamości", "NM_CST_FIZ_TYPDOK"},
          {-30, "Nieokreślona nazwa osoby prawnej", "NM_CST_PRW_NAZWA"},
          {-31, "Nieokreślona nazwa małżeństwa", "NM_CST_MLZ_NAZWA"},
      } {}

const UpdErrContainer& UpdErrContainer::instance() {
    static const UpdErrContainer c;
    return c;
}

UpdErrDescp UpdErrContainer::find(int code) const {
    for (const auto& e : items_)
        if (e.code == code) return e;
    return {};
}

UpdErrDescp UpdErrContainer::findByMessage(const std::string& message) const {
    const std::string up = core::AnsiUpperCase(message);
    // The order of the catalogue decides, not the position in the message. A constraint name
    // contained in a longer one would have to stand after it. Entries without a constraint are
    // skipped, since an empty string is found in every text and would match at once.
    for (const auto& e : items_)
        if (!e.constraint.empty() && up.find(e.constraint) != std::string::npos) return e;
    return {};
}

std::string dataErrorText(int code) { return DatErrContainer::instance().find(code).message; }
std::string updateErrorText(int code) { return UpdErrContainer::instance().find(code).message; }
int updateErrorCode(const std::string& message) { return UpdErrContainer::instance().findByMessage(message).code; }

}  // namespace Errors

std::string digitMask(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c >= '0' && c <= '9') c = '.';
    return s;
}

// Expects digits in the first n places, as any other character would add its distance from '0';
// the callers check the mask first. A text shorter than n is summed to its end, and m must not be
// zero.
int weightedSum(const std::string& text, const int* weights, int n, int m) {
    int sum = 0;
    for (int i = 0; i < n && i < int(text.size()); ++i) sum += (text[std::size_t(i)] - '0') * weights[i];
    return sum % m;
}

int checkNipText(const std::string& text, bool allowEmpty, bool validate) {
    const std::string s = core::Trim(text);
    if (s.empty()) return allowEmpty ? 0 : -1;
    // A single hyphen selects the hyphenated form, which needs 13 characters: ten digits and three
    // hyphens. The accepted groupings are 3-2-2-3 and 3-3-2-2.
    if (s.find('-') != std::string::npos) {
        if (s.size() != 13) return -2;
        const std::string m = digitMask(s);
        if (m != "...-..-..-..." && m != "...-...-..-..") return -3;
    } else {
        if (s.size() != 10) return -2;
        if (digitMask(s) != "..........") return -3;
    }
    if (validate) {
        // Hyphens are dropped so that the weights meet the right digits. The mask test has already
        // ensured ten digits, so d[9] exists.
        std::string d;
        for (char c : s)
            if (c != '-') d += c;
        static const int w[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
        // For 1234563218 the weighted sum is 118, and 118 mod 11 is 8, equal to the last digit. A
        // remainder of 10 equals no digit, so such a number is rejected whatever its last digit.
        const int sum = weightedSum(d, w, 9, 11);
        if (sum != d[9] - '0') return -4;
    }
    return 0;
}

int checkPeselText(const std::string& text, bool allowEmpty, bool validate) {
    const std::string s = core::Trim(text);
    if (s.empty()) return allowEmpty ? 0 : -1;
    if (s.size() != 11) return -2;
    if (digitMask(s) != "...........") return -3;
    if (validate) {
        // The date is tested before the check digit, so a number wrong in both gets -5. The mask
        // test above must come first, as it guarantees that all date parts are digits.
        if (!DataPesel(s, 0).isValid()) return -5;
        static const int w[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
        const int sum = weightedSum(s, w, 10, 10);
        // The first ten digits 9001011234 give the sum 61, remainder 1 and control digit 9.
        // Remainder 0 is handled apart, because 10 - 0 wouldn't be a digit.
        const int control = sum == 0 ? 0 : 10 - sum;
        if (control != s[10] - '0') return -4;
    }
    return 0;
}

int checkRegonText(const std::string& text, bool allowEmpty, bool validate) {
    const std::string s = core::Trim(text);
    if (s.empty()) return allowEmpty ? 0 : -1;
    // Without validate any non-empty text passes, whatever its length or characters.
    if (!validate) return 0;
    if (s.size() < 9) return -2;
    for (char c : s)
        if (c < '0' || c > '9') return -3;
    return 0;
}

// Unlike the other check functions this one returns data-error codes directly, and an empty number
// is accepted without any switch.
int checkKrsText(const std::string& text) {
    const std::string s = core::Trim(text);
    if (s.empty()) return 0;
    if (s.size() != 10) return -26;
    return digitMask(s) == ".........." ? 0 : -27;
}

int Validator::checkNip(const std::string& text) const {
    // The parameter says whether the number is required while the check asks whether it may be
    // empty, hence the negation.
    switch (checkNipText(text, !params_.nipRequired(), params_.nipValidate())) {
        case -1: return -7;
        case -2: return -8;
        case -3: return -9;
        case -4: return -10;
        default: return 0;
    }
}

int Validator::checkPesel(const std::string& text) const {
    switch (checkPeselText(text, !params_.peselRequired(), params_.peselValidate())) {
        case -1: return -14;
        case -2: return -15;
        case -3: return -16;
        // The last two codes cross over: check digit -4 becomes -18 and birth date -5 becomes -17.
        case -4: return -18;
        case -5: return -17;
        default: return 0;
    }
}

int Validator::checkRegon(const std::string& text) const {
    switch (checkRegonText(text, !params_.regonRequired(), params_.regonValidate())) {
        case -1: return -23;
        case -2: return -24;
        case -3: return -25;
        default: return 0;
    }
}

namespace {
// Reads len digits as a number, "07" as 7. A text that is too short or holds a non-digit gives -1,
// which isValid later rejects as a month or day.
int slice(const std::string& s, std::size_t from, std::size_t len) {
    if (from + len > s.size()) return -1;
    int v = 0;
    for (std::size_t i = from; i < from + len; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}
}  // namespace

DataPesel::DataPesel(const std::string& text, int layout) {
    switch (layout) {
        case 0:
            year_ = slice(text, 0, 2);
            month_ = slice(text, 2, 2);
            day_ = slice(text, 4, 2);
            // Months 21 to 32 mean the years from 2000: 05 and 23 become March 2005, while 90 and
            // 01 become January 1990. Months 13 to 20, or above 32, still exceed 12 afterwards and
            // fail in isValid. With month 0 or -1 the year keeps its two digits and fails there
            // too.
            if (month_ > 0) {
                if (month_ > 20) {
                    month_ -= 20;
                    year_ += 2000;
                } else {
                    year_ += 1900;
                }
            }
            break;
        case 1:
            year_ = slice(text, 0, 4);
            month_ = slice(text, 4, 2);
            day_ = slice(text, 6, 2);
            break;
        // The year stays -1, so isValid is false for this layout and equals can't match a date
        // that has a year.
        case 2:
            month_ = slice(text, 0, 2);
            day_ = slice(text, 2, 2);
            break;
        default: break;
    }
}

DataPesel::DataPesel(core::TDateTime date) { core::DecodeDate(date, year_, month_, day_); }

bool DataPesel::isValid() const {
    if (year_ < 1900 || month_ < 1 || month_ > 12 || day_ < 1 || day_ > 31) return false;
    core::TDateTime d;
    // The ranges above let through days such as 30 February; the encoding attempt rejects them.
    return core::TryEncodeDate(year_, month_, day_, d);
}

void DataPesel::writeTo(data::Field& field) const {
    // An invalid date clears the field, so an earlier value doesn't survive.
    if (isValid())
        field.SetAsDateTime(core::EncodeDate(year_, month_, day_));
    else
        field.Clear();
}

}  // namespace nms
