#pragma once
// What the template engine needs of the print subsystem: the output format of a template's
// file name and the print target of that format for the filled lines. The print subsystem
// installs its implementation at start-up; without one, formats still follow the file name
// and the three operations do nothing (result 0).
#include <string>

#include "core/StringList.h"

namespace prn {
class PrinterSetup;
}

namespace ptr {

class Pattern;

// Output format codes of a template file.
enum PatternFormat : int { fmtDOC = 1, fmtRTF = 2, fmtDOK = 3, fmtPDF = 4, fmtDCP = 5, fmtOther = 6 };

class PatternOutput {
public:
    virtual ~PatternOutput() = default;

    // The extension upper-cased (".DOC" or "DOC" 1, RTF 2, DOK 3, PDF 4, DCP 5, else 6); a
    // name without an extension is compared whole, as it stands.
    virtual int formatOfFile(const std::string& fileName) const;

    // Each creates the target of the pattern's format, copies the settings (when given) into
    // the global printer settings, lets the target work, copies them back and returns the
    // target's result (0 without a target).
    virtual int printPatternLines(const core::StringList& lines, const Pattern& pattern,
                                  prn::PrinterSetup* settings);
    virtual int previewPatternLines(const core::StringList& lines, const Pattern& pattern,
                                    prn::PrinterSetup* settings);
    virtual int editPatternLines(const core::StringList& lines, const Pattern& pattern, int mode,
                                 prn::PrinterSetup* settings);
};

// Process-wide; the caller keeps the object alive while installed. nullptr: none.
void setPatternOutput(PatternOutput* output);
PatternOutput& patternOutput();

} // namespace ptr
