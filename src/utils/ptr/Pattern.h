#pragma once
// A document template filled from @-macros: each kept template line ("#" lines are left out)
// is expanded call by call and the filled lines go to the print target of the template's
// format (DOC, RTF, DOK, DCP). Lines are UTF-8 inside; the file is read as Windows-1250.
#include <map>
#include <string>

#include "core/StringList.h"
#include "utils/ptr/PatternOutput.h"
#include "utils/ptr/StandardParser.h"

namespace ptr {

class Pattern {
public:
    Pattern() = default;
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // The template file; set before each processing.
    std::string fileName;

    // Names with their "@" ("@NAZWA"), registered upper-cased; false when registered already
    // (the first registration stays).
    bool addMacro(const std::string& name, MacroFunction function, const std::string& description);
    // In the table's order; stops at the first name registered already (false).
    bool addMacros(const MacroTable& table);
    bool removeMacro(const std::string& name);
    // Line 0 "Wybierz szablon procedury do wstawienia w tekst", then "<name> - <description>".
    core::StringList selectMacro() const;
    // The n-th macro (from 1) followed by "()"; "" outside the range.
    std::string macroInsertText(int n) const;

    // True when every call was resolved. An unknown call shows the error box before the
    // lines are printed (process), previewed (processEx) or edited (processTwoPass: DOC, RTF
    // and DOK in their editor, DCP through the macro editor and then the preview).
    // A template that cannot be read raises core::Exception.
    bool process(prn::PrinterSetup* settings = nullptr, IParser* caller = nullptr);
    bool processEx(prn::PrinterSetup* settings = nullptr, IParser* caller = nullptr);
    bool processTwoPass(prn::PrinterSetup* settings = nullptr, IParser* caller = nullptr);

    // The output of the last processing, one line per kept template line.
    const core::StringList& lines() const { return lines_; }
    // The template file as last loaded.
    const core::StringList& templateLines() const { return template_; }
    int format() const;

    // One template line with its calls replaced; for the given format's line breaks.
    ParseRes expandLine(const std::string& line, int format, IParser* caller);

private:
    ParseRes expandFile(IParser* caller, int format);
    bool processWith(int (PatternOutput::*target)(const core::StringList&, const Pattern&, prn::PrinterSetup*),
                     prn::PrinterSetup* settings, IParser* caller);

    core::StringList lines_;
    core::StringList template_;
    StandardParser standard_;
};

} // namespace ptr
