/*
 * Turns the letters and numbers stored in the register into typed codes, Polish captions and SQL
 * fragments. Reading a letter goes through one shared helper that falls back to the caller's
 * default instead of raising, while the caption functions give an empty text for a code they don't
 * know. The table texts look up one fixed array by index, and a wrong index raises
 * std::out_of_range.
 */
#include "NOMARIS/NmDefs.h"

#include <cstring>
#include <stdexcept>

#include "core/Text.h"

namespace nms::Defines {

namespace {

// strchr also finds the terminating zero of the accepted letters, so a text starting with a zero
// character has to be refused separately. With "FMP" the text "Prawna" gives 'P', while "p" and
// "N" give the default.
char firstOf(const std::string& text, const char* accepted, char def) {
    if (text.empty()) return def;
    const char c = text[0];
    return std::strchr(accepted, c) && c != '\0' ? c : def;
}

// The row position is the index that callers pass to tableDef(), so a new row in the middle shifts
// the later tables; kTableCount has to grow with it. Several key columns are split by a semicolon.
const TableDef kTables[kTableCount] = {
    {"NM_MAIN", "nmm", "id_osoby", "GEN_ID_OSOBY", "NM_SP_MN_GEN_ID", "id_osoby"},
    {"NM_ADRES", "nma", "id_adresu", "GEN_ID_ADRESU", "NM_SP_ADR_GEN_ID", "id_adresu"},
    {"NM_FIZ", "fiz", "id_osoby", "", "", ""},
    {"NM_PRAWNE", "prw", "id_osoby", "", "", ""},
    {"NM_MALZ", "mlz", "id_osoby", "", "", ""},
    {"NM_UDOSTP", "udp", "id_osoby;id_udostp", "NM_GEN_UDP_ID", "NM_SP_UDP_GEN_ID", "id_udostp"},
    {"NM_UPOW", "upw", "id_upow", "", "", ""},
    {"NM_SLKAT", "kat", "id_kateg", "GEN_ID_KATEG", "NM_SP_KTG_GEN_ID", "id_kateg"},
    {"NM_URZEDY_SKB", "usk", "kod_us", "", "", ""},
};

}  // namespace

const char kTypAdresuOrder[6] = {'X', 'M', 'Z', 'K', 'T', 'I'};
const char kRodzajPlciOrder[3] = {'N', 'M', 'K'};
const char kTypDokumOrder[4] = {'N', 'D', 'P', 'R'};

RodzajOsoby toRodzajOsoby(const std::string& t, RodzajOsoby def) { return RodzajOsoby(firstOf(t, "FMP", def)); }
TypAdresu toTypAdresu(const std::string& t, TypAdresu def) { return TypAdresu(firstOf(t, "IKMTZ", def)); }
RodzajPlci toRodzajPlci(const std::string& t, RodzajPlci def) { return RodzajPlci(firstOf(t, "KM", def)); }
TypDokum toTypDokum(const std::string& t, TypDokum def) { return TypDokum(firstOf(t, "DPR", def)); }
ZrodloDanych toZrodloDanych(const std::string& t, ZrodloDanych def) { return ZrodloDanych(firstOf(t, "EW", def)); }

std::string letterText(char code) { return std::string(1, code); }
std::string quotedText(char code) {
    std::string s(3, '\'');
    s[1] = code;
    return s;
}

std::string rodzajOsobyText(char code) {
    switch (code) {
        case 'F': return "Osoba fizyczna";
        case 'P': return "Osoba prawna";
        case 'M': return "Małżeństwo";
        default: return {};
    }
}

std::string typAdresuText(char code) {
    switch (code) {
        case 'M': return "Meldunkowy";
        case 'K': return "Korespondencyjny";
        case 'Z': return "Zamieszkania";
        case 'T': return "Tymczasowy";
        case 'I': return "Inny";
        default: return {};
    }
}

std::string rodzajPlciText(char code) {
    switch (code) {
        case 'K': return "Kobieta";
        case 'M': return "Mężczyzna";
        default: return {};
    }
}

std::string typDokumText(char code) {
    switch (code) {
        case 'D': return "Dowód osobisty";
        case 'P': return "Paszport";
        case 'R': return "Prawo jazdy";
        default: return {};
    }
}

std::string rodzajSortText(int code) {
    switch (code) {
        case rsNazwa: return "Nazwa";
        case rsAdres: return "Adres";
        case rsNip: return "Numer NIP";
        default: return {};
    }
}

// The columns carry the aliases NM_TA_GLW and NM_TA_ADR, so the query has to use the same ones.
// For rsBrak the text is empty and the caller must leave out ORDER BY.
std::string rodzajSortColumns(int code) {
    switch (code) {
        case rsNazwa: return "NM_TA_GLW.NAZWA";
        case rsAdres: return "NM_TA_ADR.MIASTO, NM_TA_ADR.ULICA, NM_TA_ADR.DOM, NM_TA_ADR.LOKAL";
        case rsNip: return "NM_TA_GLW.NIP";
        default: return {};
    }
}

const TableDef& tableDef(int index) {
    if (index < 0 || index >= kTableCount) throw std::out_of_range("nms::Defines::tableDef");
    return kTables[index];
}

// tableText(1, true, "2") gives "NM_ADRES nma2"; without the alias the suffix is ignored.
std::string tableText(int index, bool withAlias, const std::string& suffix) {
    const TableDef& t = tableDef(index);
    std::string s = t.table;
    if (withAlias) s += std::string(" ") + t.alias + suffix;
    return s;
}

std::string keyText(int index) { return tableDef(index).keys; }

std::string qualifiedColumn(int index, const std::string& column, const std::string& infix) {
    if (column.empty()) return {};
    return tableDef(index).alias + infix + "." + column;
}

// paramName(0, "nip", "1", true) gives ":NMM1_NIP". An empty column returns before the index is
// looked at, so a wrong index doesn't raise then.
std::string paramName(int index, const std::string& column, const std::string& infix, bool withColon) {
    if (column.empty()) return {};
    std::string s = core::UpperCase(tableDef(index).alias + infix + "_" + column);
    return withColon ? ":" + s : s;
}

}  // namespace nms::Defines
