/*
 * Forwards filled templates from the template engine to the print targets, choosing the target by
 * the pattern's file name, and registers the object that does so at start-up.
 */
#include "printing/PrintOutput.h"

#include "printing/PrinterBase.h"
#include "printing/PrinterSetup.h"
#include "utils/ptr/Pattern.h"
#include "utils/ptr/PatternOutput.h"

namespace prn {

namespace {

// Filled templates to the caller-side operations of the print targets; the result is 1
// when the target's operation completed.
class TargetOutput : public ptr::PatternOutput {
public:
    int formatOfFile(const std::string& fileName) const override { return PrinterBase::formatOfFile(fileName); }
    int printPatternLines(const core::StringList& lines, const ptr::Pattern& pattern, PrinterSetup* settings) override
    {
        return printByTemplate(lines, pattern.fileName, settings);
    }
    int previewPatternLines(const core::StringList& lines, const ptr::Pattern& pattern,
                            PrinterSetup* settings) override
    {
        return previewByTemplate(lines, pattern.fileName, settings);
    }
    int editPatternLines(const core::StringList& lines, const ptr::Pattern& pattern, int,
                         PrinterSetup* settings) override
    {
        // The engine's int argument is not used here, and the target gets a null macros pointer.
        return editByTemplate(lines, pattern.fileName, nullptr, settings);
    }
};

}  // namespace

void initPrintOutput()
{
    // Static, so the address given to the engine stays valid after this function returns and
    // repeated calls pass the same object.
    static TargetOutput output;
    // The returned setup is ignored; the call is made for its effect of having the settings read
    // before the first print.
    globalPrinterSetup();
    ptr::setPatternOutput(&output);
}

}  // namespace prn
