#pragma once
// The report script file (.sqr): an INI file in Windows-1250. Readers for the report list
// and for a run, the writer helpers of the editor, and the access-code check.
#include <string>

#include "core/StringList.h"
#include "sqr/SQRScript.h"

namespace core {
class IniFile;
}
namespace mng {
class User;
}

namespace sqr {

// Expands the @-macros of texts read from a script (the report window's macro table).
class MacroExpander {
public:
    virtual ~MacroExpander() = default;
    virtual std::string expandMacros(const std::string& text) = 0;
};

// One entry of the report list.
struct PlikiSQR {
    std::string header;
    std::string comment;
    std::string group;     // "Różne" when the script names none
    std::string fileName;  // relative to the scripts folder
};

// The list reader: what the report list shows of a script below the scripts folder.
PlikiSQR readScriptEntry(const std::string& scriptFolder, const std::string& relativeName);

// The full reader: fills the script (its parameter definitions included) and returns the
// parameter list, "NAME=default" in order of first reference, defaults macro-expanded
// (macros may be null: defaults as they stand).
core::StringList loadScript(const std::string& fileName, SQRScript& script, MacroExpander* macros = nullptr);

// A multi-line text of the file ("no" and "line1".."lineN"), each line ended by CR LF;
// "" when the section has no lines.
std::string readTextSection(const core::IniFile& ini, const std::string& section);

// --- writing, by the editor's rules: the file is updated in place ----------------------
// Erases the section and writes the lines of the text under "no" and "line1".."lineN".
void writeTextSection(core::IniFile& ini, const std::string& section, const core::StringList& lines);
// Erases the section and writes each name=value line trimmed; blank names or values are
// skipped, a repeated name keeps its first value.
void writePairsSection(core::IniFile& ini, const std::string& section, const core::StringList& lines);
// Erases the section and writes every non-blank name (the part before "=") as name=0.
void writeKeysSection(core::IniFile& ini, const std::string& section, const core::StringList& names);
void writeParamSection(core::IniFile& ini, const std::string& name, const SQRScriptParam& param);
// Writes everything the editor writes of a script; [REPORT] name, name_ext, footer and
// code and the section [EVENTS] are left as the file holds them.
void saveScript(const std::string& fileName, const SQRScript& script);

// --- access codes ----------------------------------------------------------------------
// Layout of one entry (nothing in the program writes codes; encodeReportRight makes them):
//   "R#" marker, the system identifier as 5 decimal characters (zero-padded), "/", the
//   function code as 10 characters (blank-padded, trimmed after decoding); both parts
//   encoded by character codes: each character as a 3-digit decimal group followed by
//   ".", the function part's last group without it. An entry is 62 characters long;
//   a code is any number of entries, with anything between them.
inline constexpr const char* kRightMarker = "R#";
inline constexpr int kRightEntryLength = 62;
// Groups of three characters read as decimal character codes (see the layout above).
std::string decodeCharCodes(const std::string& encoded);
// One entry for a right; function codes longer than 10 characters raise.
std::string encodeReportRight(int systemId, const std::string& functionCode);
// Whether the user (the logged-in operator) holds one of the rights the code names.
bool hasReportRight(const std::string& accessCode, const mng::User& user);
bool hasReportRight(const std::string& accessCode);

} // namespace sqr
