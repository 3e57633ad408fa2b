#pragma once
// The register's code sets (one upper-case letter in a column, or an integer sort order),
// their captions, the texts written back and the ORDER BY texts of the sort orders; the
// fixed list of the register's tables for the transfer tool.
#include <string>

namespace nms::Defines {

enum RodzajOsoby : char { roFizyczna = 'F', roPrawna = 'P', roMalzenstwo = 'M', roBrak = 'N' };
enum TypAdresu : char { taMeldunkowy = 'M', taKorespondencyjny = 'K', taZamieszkania = 'Z', taTymczasowy = 'T',
                        taInny = 'I', taBrak = 'X' };
enum RodzajPlci : char { rpKobieta = 'K', rpMezczyzna = 'M', rpBrak = 'N' };
enum TypDokum : char { tdDowod = 'D', tdPaszport = 'P', tdPrawoJazdy = 'R', tdBrak = 'N' };
enum ZrodloDanych : char { zdE = 'E', zdW = 'W' };
enum RodzajSort : int { rsBrak = 0, rsNazwa = 1, rsAdres = 2, rsNip = 3 };

// The code whose letter is the text's first character; the default for an empty text or
// any other first character (lower case included).
RodzajOsoby toRodzajOsoby(const std::string& text, RodzajOsoby def);
TypAdresu toTypAdresu(const std::string& text, TypAdresu def);
RodzajPlci toRodzajPlci(const std::string& text, RodzajPlci def);
TypDokum toTypDokum(const std::string& text, TypDokum def);
ZrodloDanych toZrodloDanych(const std::string& text, ZrodloDanych def);

// One-character text of a letter code.
std::string letterText(char code);
// The letter between single quotes (an SQL literal of three characters).
std::string quotedText(char code);

std::string rodzajOsobyText(char code);
std::string typAdresuText(char code);
std::string rodzajPlciText(char code);
std::string typDokumText(char code);
std::string rodzajSortText(int code);
std::string rodzajSortColumns(int code);

// Choice-list orders of the screens.
extern const char kTypAdresuOrder[6];
extern const char kRodzajPlciOrder[3];
extern const char kTypDokumOrder[4];

// The register's tables (transfer tool).
struct TableDef {
    const char* table;
    const char* alias;
    const char* keys;
    const char* generator;
    const char* procedure;
    const char* generatedKey;
};
constexpr int kTableCount = 9;
const TableDef& tableDef(int index);
// The table name, optionally followed by a blank, the alias and the suffix.
std::string tableText(int index, bool withAlias, const std::string& suffix = {});
std::string keyText(int index);
// alias + infix + "." + column; empty for an empty column.
std::string qualifiedColumn(int index, const std::string& column, const std::string& infix = {});
// [":"] + upper(alias + infix + "_" + column); empty for an empty column.
std::string paramName(int index, const std::string& column, const std::string& infix = {}, bool withColon = false);

}  // namespace nms::Defines
