#pragma once
// Payment orders and their parties as plain values, the title tags that carry the details
// of a tax payment ("<NIP:123>"), and the cutting of names and titles into the fixed-width
// lines of slips and home-banking records. No database, no windows (pytajDruk excepted).
// Texts are UTF-8; every length and width counts characters.
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace przelewy {

// Identifier type letters of a taxpayer.
constexpr char ID_NIP = 'N';
constexpr char ID_REGON = 'R';
constexpr char ID_PESEL = 'P';
constexpr char ID_DOWOD = '1';
constexpr char ID_PASZPORT = '2';

// Kinds of a party.
constexpr int OSOBA_DLUZNIK = 0;
constexpr int OSOBA_WIERZYCIEL = 1;

// Kinds of an order.
constexpr int PRZELEW = 0;
constexpr int WPLATA = 1;
constexpr int PRZELEW_ZUS = 2;
constexpr int PRZELEW_US = 3;

// One debtor or creditor of an order.
class TOsoba {
public:
    int numer = -1;               // NUMER_DW; -1 = not stored
    int rodzaj = OSOBA_DLUZNIK;   // 0 debtor ("D"), 1 creditor ("W")
    char typId = ID_NIP;          // type letter of `identyfikator`
    std::string identyfikator;
    std::string bank;             // BANK: the bank's name
    std::string uwagi;            // NOTES
    std::string rachunekWpisany;  // the last account given to setRachunek, blanks removed
    std::string rezerwa1;         // spare texts, copied with the record
    std::string rezerwa2;
    std::string rezerwa3;
    std::string nazwa;            // NAZWA
    std::string nrBanku;          // sort code, at most 8 characters from setRachunek
    std::string reszta;           // rest of the account; may hold and begin with '-'
    std::string lk;               // LK: the check digits
    int idOsoby = -1;             // ID_OSOBY; <= 0: none

    const std::string& getNazwa() const { return nazwa; }
    // The four parts trimmed and joined with one blank each, empty parts included.
    void setNazwa(std::string_view p1, std::string_view p2 = {}, std::string_view p3 = {},
                  std::string_view p4 = {});

    // "kk-bbbbbbbb-rrrr-ssss", "bbbbbbbbrrrr..." and the like; blanks are dropped, a
    // leading two-character piece replaces the check digits, nothing is verified.
    void setRachunek(std::string_view checkDigits, std::string_view account);
    std::string getRachunek(bool withCheckDigits) const;
    std::string getRachunekBezSep(bool withCheckDigits) const;
    // Bank number, '-' (unless the rest is empty or starts with one), rest.
    std::string getRachunekZKreska() const;

    // Line 1 to 4 of the name, at most 35 characters, broken at blanks where possible;
    // a ',' or '-' at either end becomes '_'. Other numbers give "".
    std::string getNazwaLinia(int n) const;

    int getIdOsoby() const { return idOsoby; }
    void setIdOsoby(int id) { idOsoby = id; }
};

// One payment order.
class TPrzelew {
public:
    int id = -1;                  // ID_PRZEL; -1 until stored
    int rodzaj = PRZELEW;         // PRZELEW, WPLATA, PRZELEW_ZUS, PRZELEW_US
    TOsoba wierzyciel;            // the payee
    TOsoba dluznik;               // the ordering party
    double kwota = 0;             // złoty, grosze as the fraction
    std::string tytul;            // may carry tags
    core::TDateTime data = 0;     // issue date
    std::string system = "REMITTA";
    std::string status = "W";     // "W" printed or exported, "X" only stored

    // "yyyymmdd" when compact, else "yyyy-mm-dd".
    std::string dataText(bool compact) const;
    // Any date pattern of core::FormatDateTime.
    std::string dataText(std::string_view pattern) const;
    std::string dataText(const char* pattern) const { return dataText(std::string_view(pattern)); }
    std::string dataText(const std::string& pattern) const { return dataText(std::string_view(pattern)); }
};

// Tag names.
inline constexpr const char* TAG_NIP = "NIP";
inline constexpr const char* TAG_ID = "ID";
inline constexpr const char* TAG_OK = "OK";
inline constexpr const char* TAG_SF = "SF";
inline constexpr const char* TAG_TY = "TY";
inline constexpr const char* TAG_IN = "IN";

// The trimmed value of "<name:value>" (to the next '>' or the end); "" when absent.
std::string getTag(std::string_view text, std::string_view name);
// Replaces the tag's value, or appends the tag at the end.
void setTag(std::string& text, std::string_view name, std::string_view value);
bool hasTaxTags(std::string_view text);
// With tax tags: the values of NIP, ID, OK, SF and TY run together; else the title.
std::string tytulPodatkowy(const TPrzelew& order);
// "D", "W" or "".
std::string kodOsoby(int kind);

// A control character (a line break, a tab) in a text would split a home-banking record.
bool maZnakiSterujace(std::string_view text);
// The text with every control character made a blank.
std::string bezZnakowSterujacych(std::string_view text);
// "" when the party's account (check digits and number) is empty or a valid NRB: 26 digits
// whose check digits agree (mod 97-10); otherwise why it is not.
std::string bladRachunku(const TOsoba& party);
// "" when both accounts of the order are empty or valid; otherwise the reason, naming the
// order (its number, payee and amount) and the account.
std::string bladRachunkowZlecenia(const TPrzelew& order);
// Yes/No box captioned "Drukowanie"; true for Yes.
bool pytajDruk(const std::string& question);
// The two tax-slip layouts of the form-type list.
bool czyPodatkowy(int formTypeIndex);

// `count` lines of at most `width` characters broken at the last blank, each followed by
// the separator (none when POMIN_SEP_PEL is on and the text holds it).
std::string zawijaj(std::string_view text, int count, int width, std::string_view separator);
// Four texts cut into lines of `width` characters, a rest carried into the next text; the
// fourth line is cut and has no separator after it.
std::string polaczLinie(int width, std::string_view t1, std::string_view t2, std::string_view t3,
                        std::string_view t4, std::string_view separator);

} // namespace przelewy
