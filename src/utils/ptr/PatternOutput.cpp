/*
 * Derives a template's format from its file name and gives callers one replaceable output target.
 * Until setPatternOutput installs an object, patternOutput returns a built-in one whose print,
 * preview and edit methods do nothing and return 0, so callers need no null check.
 */
#include "utils/ptr/PatternOutput.h"

#include "core/Files.h"
#include "core/Text.h"

namespace ptr {

namespace {
// Not owned: the installed object must outlive its use, and null brings the built-in one back.
PatternOutput* installed = nullptr;
} // namespace

int PatternOutput::formatOfFile(const std::string& fileName) const
{
    std::string ext = core::ExtractFileExt(fileName);
    // A name without an extension is compared whole and as written, so "RTF" matches but "rtf"
    // does not.
    ext = ext.empty() ? fileName : core::UpperCase(ext);
    if (ext == ".DOC" || ext == "DOC")
        return fmtDOC;
    if (ext == ".RTF" || ext == "RTF")
        return fmtRTF;
    if (ext == ".DOK" || ext == "DOK")
        return fmtDOK;
    if (ext == ".PDF" || ext == "PDF")
        return fmtPDF;
    if (ext == ".DCP" || ext == "DCP")
        return fmtDCP;
    return fmtOther;
}

int PatternOutput::printPatternLines(const core::StringList&, const Pattern&, prn::PrinterSetup*) { return 0; }

int PatternOutput::previewPatternLines(const core::StringList&, const Pattern&, prn::PrinterSetup*) { return 0; }

int PatternOutput::editPatternLines(const core::StringList&, const Pattern&, int, prn::PrinterSetup*) { return 0; }

void setPatternOutput(PatternOutput* output) { installed = output; }

PatternOutput& patternOutput()
{
    static PatternOutput none;
    return installed ? *installed : none;
}

} // namespace ptr
