/*
 * Moves report scripts between INI files and SQRScript objects, and checks the rights named in a
 * script's access code. readScriptEntry picks up a few [REPORT] values and the header for the
 * list, while loadScript fills the whole script and then derives the parameter list from the SQL,
 * header and footer texts it has just stored. saveScript goes the other way through the section
 * writers, which erase a section before filling it. hasReportRight stands apart: it cuts
 * fixed-length entries out of a code and decodes them before asking the user object.
 */
#include "sqr/SQRScriptFile.h"

#include "core/Exception.h"
#include "core/Files.h"
#include "core/IniFile.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/db/User.h"
#include "sqr/SQRParamRefs.h"

namespace sqr {

namespace {

// The order ties each section to the case number in pairList: index 0 is DISPLAYNAMES, 6 is
// ALIGNCOL. A new section needs a new case there and a higher bound in the loadScript loop, which
// counts to 7 by a literal.
const char* const kPairSections[] = {"DISPLAYNAMES", "FIELDSIZES", "DISPLAYFORMATS", "SUMFIELDS",
                                     "GROUPS",       "PARAMS",     "ALIGNCOL"};

core::StringList readPairs(const core::IniFile& ini, const std::string& section) {
    return core::StringList(ini.readSectionValues(section));
}

core::StringList& pairList(SQRScript& s, int i) {
    switch (i) {
    case 0: return s.displayNames();
    case 1: return s.fieldSizes();
    case 2: return s.displayFormats();
    case 3: return s.sumFields();
    case 4: return s.groupFields();
    case 5: return s.paramValues();
    default: return s.columnAlign();
    }
}

} // namespace

// The count in "no" decides how many lines are read, so a missing line within it still adds an
// empty CR LF line and lines beyond it are ignored. With no=2 and the lines "a" and "b" the result
// is "a", CR LF, "b", CR LF.
std::string readTextSection(const core::IniFile& ini, const std::string& section) {
    int n = ini.readInteger(section, "no", 0);
    std::string text;
    for (int i = 1; i <= n; ++i) text += ini.readString(section, "line" + std::to_string(i), "") + "\r\n";
    return text;
}

PlikiSQR readScriptEntry(const std::string& scriptFolder, const std::string& relativeName) {
    core::IniFile ini(core::IncludeTrailingPathDelimiter(scriptFolder) + relativeName);
    PlikiSQR e;
    e.header = ini.readString("REPORT", "name", "");
    e.comment = ini.readString("REPORT", "comment", "");
    e.group = ini.readString("REPORT", "rapgroup", "");
    // The group is defaulted only here, for the list; loadScript keeps a blank group blank, so
    // saving does not write the substitute into the file.
    if (core::Trim(e.group).empty()) e.group = "Różne";
    if (ini.readInteger("HEADER", "no", 0) > 0) e.header = readTextSection(ini, "HEADER");
    e.fileName = relativeName;
    return e;
}

core::StringList loadScript(const std::string& fileName, SQRScript& script, MacroExpander* macros) {
    core::IniFile ini(fileName);
    script.setHeader(ini.readString("REPORT", "name", ""));
    script.setComment(ini.readString("REPORT", "comment", ""));
    script.setHeaderExt(ini.readString("REPORT", "name_ext", ""));
    script.setFooter(ini.readString("REPORT", "footer", ""));
    script.setIndexFields(ini.readString("REPORT", "index", ""));
    script.setReportGroup(ini.readString("REPORT", "rapgroup", ""));
    script.setReportType(ini.readInteger("REPORT", "type", 0));
    script.setAccessCode(ini.readString("REPORT", "code", ""));
    script.setTemplateFile(ini.readString("REPORT", "templatefile", ""));
    // A multi-line section wins over the one-line [REPORT] value read above, so these lines must
    // stay below it; with a count of 0 the one-line value stands.
    if (ini.readInteger("HEADER", "no", 0) > 0) script.setHeader(readTextSection(ini, "HEADER"));
    if (ini.readInteger("HEADER_EXT", "no", 0) > 0) script.setHeaderExt(readTextSection(ini, "HEADER_EXT"));
    if (ini.readInteger("FOOTER", "no", 0) > 0) script.setFooter(readTextSection(ini, "FOOTER"));

    script.sqlLines().clear();
    int n = ini.readInteger("SQL", "no", 0);
    for (int i = 1; i <= n; ++i) {
        std::string line = ini.readString("SQL", "line" + std::to_string(i), "");
        if (!core::Trim(line).empty()) script.addSqlLine(" " + line);
    }

    script.setColumnSeparator(ini.readString("CFG", "vertical", ""));
    script.setRowSeparator(ini.readString("CFG", "horizontal", ""));
    script.setOrdinal(ini.readBool("CFG", "no", false), ini.readInteger("CFG", "width_no", 3));
    script.setWrapLines(ini.readBool("CFG", "wrapline", true));

    script.setChartLegend(ini.readBool("CHART", "legend", true));
    script.setChartLegendAlignment(ini.readInteger("CHART", "legendalignment", 1));
    script.setChartDescription(ini.readBool("CHART", "description", true));
    script.setChartDescriptionNewPage(ini.readBool("CHART", "descriptionnewpage", false));
    script.setChartMark(ini.readBool("CHART", "mark", true));
    script.setChartMarkStyle(ini.readInteger("CHART", "markstyle", 0));
    script.setChartWidth(ini.readInteger("CHART", "width", 800));
    script.setChartHeight(ini.readInteger("CHART", "height", 600));
    script.setChartStyle(ini.readInteger("CHART", "style", 0));
    script.setChartXStyle(ini.readInteger("CHART", "xstyle", 0));
    script.setChartXField(ini.readString("CHART", "xfield", ""));
    script.chartSeries() = readPairs(ini, "CHARTSERIES");
    script.setChartLabelAngle(ini.readInteger("CHART", "chartlabelangle", 0));
    for (int i = 0; i < 7; ++i) pairList(script, i) = readPairs(ini, kPairSections[i]);

    script.setEventsBefore(ini.readString("EVENTS", "before", ""));
    script.setEventsAfter(ini.readString("EVENTS", "after", ""));

    script.setFont(ini.readString("HTML", "font", "Arial"), ini.readInteger("HTML", "sizef", 10));
    script.setNoTableHeader(ini.readBool("HTML", "notablehdr", false));
    script.setFirstPageRows(ini.readInteger("HTML", "firstpagecnt", -1));
    script.setNextPageRows(ini.readInteger("HTML", "nextpagecnt", -1));
    script.setFixedTable(ini.readBool("HTML", "fixedtable", false));

    // Parameters: those referenced in the SQL, the headers or the footer.
    core::StringList texts = script.sqlLines();
    // texts is a copy of the SQL lines, so what is added here stays out of the script's SQL. The
    // headers and footer must already be final, since parameters referenced only in them count
    // too.
    texts.add(script.headerExt());
    texts.add(script.header());
    texts.add(script.footer());
    core::StringList list;
    collectParamNames(list, texts, true);
    for (int i = 0; i < list.count(); ++i) list[i] = core::AnsiUpperCase(list[i]);

    // Definitions of an earlier load are dropped. A referenced parameter without a PARAM_ section
    // stays in the list but gets no definition in the script.
    script.clearParams();
    for (int i = 0; i < list.count(); ++i) {
        std::string name = list.name(i);
        core::StringList lines(ini.readSectionValues("PARAM_" + name));
        if (!lines.empty()) script.storeParam(name, SQRScriptParam(lines));
    }
    for (int i = 0; i < list.count(); ++i) {
        std::string name = list.name(i);
        std::string def = ini.readString("PARAMS", name, "");
        // Blankness is tested before expansion, so a macro that expands to blanks still gives
        // "NAME=", while a parameter without a default keeps its bare name.
        if (core::Trim(def).empty()) continue;
        if (macros) def = macros->expandMacros(def);
        list[i] = name + "=" + core::Trim(def);
    }
    return list;
}

void writeTextSection(core::IniFile& ini, const std::string& section, const core::StringList& lines) {
    // Without the erase, shortening a text from five lines to three would leave line4 and line5
    // behind in the file.
    ini.eraseSection(section);
    ini.writeInteger(section, "no", lines.count());
    for (int i = 0; i < lines.count(); ++i) ini.writeString(section, "line" + std::to_string(i + 1), lines[i]);
}

void writePairsSection(core::IniFile& ini, const std::string& section, const core::StringList& lines) {
    ini.eraseSection(section);
    core::StringList written;
    for (const std::string& l : lines) {
        std::size_t eq = l.find('=');
        if (eq == std::string::npos) continue;
        std::string k = core::Trim(l.substr(0, eq)), v = core::Trim(l.substr(eq + 1));
        // A name is remembered only once it has been written, so after "A=" a later "A=5" still
        // counts and gives A=5.
        if (k.empty() || v.empty() || written.indexOf(k) >= 0) continue;
        written.add(k);
        ini.writeString(section, k, v);
    }
}

void writeKeysSection(core::IniFile& ini, const std::string& section, const core::StringList& names) {
    ini.eraseSection(section);
    for (const std::string& l : names) {
        // Without "=" find returns npos and substr takes the whole line, so both "SUMA=12" and
        // "SUMA" are written as SUMA=0.
        std::string k = core::Trim(l.substr(0, l.find('=')));
        if (!k.empty()) ini.writeString(section, k, "0");
    }
}

// Going through writePairsSection trims the values and leaves out blank ones, yet SQLCNT still
// counts blank SQL lines: the three lines SELECT, blank, FROM give SQLCNT=3 with SQL0 and SQL2, so
// the numbering keeps its place.
void writeParamSection(core::IniFile& ini, const std::string& name, const SQRScriptParam& param) {
    core::StringList lines;
    param.toLines(lines);
    writePairsSection(ini, "PARAM_" + name, lines);
}

void saveScript(const std::string& fileName, const SQRScript& s) {
    core::IniFile ini(fileName);
    ini.writeString("REPORT", "comment", s.comment());
    ini.writeString("REPORT", "index", s.indexFields());
    ini.writeString("REPORT", "rapgroup", s.reportGroup());
    ini.writeInteger("REPORT", "type", s.reportType());
    ini.writeString("REPORT", "templatefile", s.templateFile());
    writeTextSection(ini, "HEADER", core::StringList(core::splitLines(s.header())));
    writeTextSection(ini, "HEADER_EXT", core::StringList(core::splitLines(s.headerExt())));
    writeTextSection(ini, "FOOTER", core::StringList(core::splitLines(s.footer())));
    core::StringList sql;
    // Takes off the blank that loadScript puts in front of each line; otherwise every load and
    // save would indent the SQL by one more column.
    for (const std::string& l : s.sqlLines()) sql.add(l.size() && l[0] == ' ' ? l.substr(1) : l);
    writeTextSection(ini, "SQL", sql);
    ini.writeString("CFG", "vertical", s.columnSeparator());
    ini.writeString("CFG", "horizontal", s.rowSeparator());
    ini.writeInteger("CFG", "width_no", s.ordinalWidth());
    ini.writeBool("CFG", "no", s.ordinalColumn());
    ini.writeBool("CFG", "wrapline", s.wrapLines());
    writeKeysSection(ini, "CHARTSERIES", s.chartSeries());
    ini.writeBool("CHART", "legend", s.chartLegend());
    ini.writeInteger("CHART", "legendalignment", s.chartLegendAlignment());
    ini.writeBool("CHART", "description", s.chartDescription());
    ini.writeBool("CHART", "descriptionnewpage", s.chartDescriptionNewPage());
    ini.writeBool("CHART", "mark", s.chartMark());
    ini.writeInteger("CHART", "markstyle", s.chartMarkStyle());
    ini.writeInteger("CHART", "width", s.chartWidth());
    ini.writeInteger("CHART", "height", s.chartHeight());
    ini.writeInteger("CHART", "style", s.chartStyle());
    ini.writeInteger("CHART", "xstyle", s.chartXStyle());
    ini.writeString("CHART", "xfield", s.chartXField());
    ini.writeInteger("CHART", "chartlabelangle", s.chartLabelAngle());
    writePairsSection(ini, "DISPLAYNAMES", s.displayNames());
    writeKeysSection(ini, "SUMFIELDS", s.sumFields());
    writeKeysSection(ini, "GROUPS", s.groupFields());
    writePairsSection(ini, "FIELDSIZES", s.fieldSizes());
    writePairsSection(ini, "DISPLAYFORMATS", s.displayFormats());
    writePairsSection(ini, "PARAMS", s.paramValues());
    writePairsSection(ini, "ALIGNCOL", s.columnAlign());
    ini.writeString("HTML", "font", s.fontName());
    ini.writeInteger("HTML", "sizef", s.fontSize());
    ini.writeBool("HTML", "notablehdr", s.noTableHeader());
    ini.writeInteger("HTML", "firstpagecnt", s.firstPageRows());
    ini.writeInteger("HTML", "nextpagecnt", s.nextPageRows());
    ini.writeBool("HTML", "fixedtable", s.fixedTable());
    for (const auto& [name, p] : s.params()) writeParamSection(ini, name, p);
}

// --- access codes ------------------------------------------------------------------------

namespace {
// Field widths before encoding. The marker takes 2, the system 5 * 4 = 20, the slash 1 and the
// function 10 * 4 - 1 = 39 characters, together the 62 of kRightEntryLength, so a changed width
// needs a changed length.
constexpr int kSystemChars = 5;
constexpr int kFunctionChars = 10;
} // namespace

// Steps by four and looks at three, so the separator is skipped whatever it is: "065.066" gives
// "AB". A blank group adds nothing, while a group that is no code from 0 to 255 adds a zero byte.
std::string decodeCharCodes(const std::string& encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); i += 4) {
        std::string group = encoded.substr(i, 3);
        int code = sqrToInt(group, 0);
        if (group.find_first_not_of("0123456789") != std::string::npos || code < 0 || code > 255) code = 0;
        // Codes are those of the system's single-byte code page.
        out += core::Trim(group).empty() ? std::string() : std::string(1, static_cast<char>(code));
    }
    return core::decodeText(out, core::TextEncoding::Cp1250);
}

std::string encodeReportRight(int systemId, const std::string& functionCode) {
    std::string fn = core::encodeText(functionCode, core::TextEncoding::Cp1250);
    // Length is counted after the conversion to Windows-1250, one byte per character. The 99999
    // limit also keeps the zero padding below from going negative, which as std::size_t would
    // become a huge count.
    if (fn.size() > static_cast<std::size_t>(kFunctionChars) || systemId < 0 || systemId > 99999)
        throw core::Exception("Kod uprawnienia raportu poza zakresem: " + std::to_string(systemId) + "/" +
                              functionCode);
    fn.resize(kFunctionChars, ' ');
    std::string sys = std::to_string(systemId);
    sys.insert(0, static_cast<std::size_t>(kSystemChars) - sys.size(), '0');
    auto enc = [](const std::string& s, bool lastSep) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char buf[4];
            // The cast to unsigned char keeps bytes from 128 up at three digits: byte 185 held in
            // a signed char is -71 and would not fit buf.
            std::snprintf(buf, sizeof buf, "%03u", static_cast<unsigned>(static_cast<unsigned char>(s[i])));
            out += buf;
            if (lastSep || i + 1 < s.size()) out += '.';
        }
        return out;
    };
    // System 12 with function AB gives R#048.048.048.049.050./065.066 followed by eight groups
    // .032 for the padding.
    return std::string(kRightMarker) + enc(sys, true) + "/" + enc(fn, false);
}

bool hasReportRight(const std::string& code, const mng::User& user) {
    const std::string marker = kRightMarker;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = code.find(marker, from);
        // An entry needs 62 characters from its marker; when they are not there, a later marker
        // has even fewer, so the search can stop. An empty code ends here as well and gives false.
        if (at == std::string::npos || at + kRightEntryLength > code.size()) return false;
        std::string entry = code.substr(at + marker.size(), kRightEntryLength - marker.size());
        from = at + kRightEntryLength;
        std::size_t slash = static_cast<std::size_t>(kSystemChars) * 4;
        if (entry[slash] != '/') {
            // No slash 20 characters after the marker means this was not an entry; the search
            // resumes one character on, not 62, so an entry that begins inside this stretch is
            // still found.
            from = at + 1;
            continue;
        }
        // -1 marks an unreadable system number, since 0 is a valid one.
        int sys = sqrToInt(decodeCharCodes(entry.substr(0, slash)), -1);
        std::string fn = core::TrimRight(decodeCharCodes(entry.substr(slash + 1)));
        if (sys >= 0 && user.hasRight(sys, fn)) return true;
    }
}

bool hasReportRight(const std::string& code) { return hasReportRight(code, mng::Manager::getInstance().getUser()); }

} // namespace sqr
