/*
 * Hands DOC documents to the current word processor. Files go straight to run, which connects,
 * checks that the file exists and carries out the requested step; lines are first saved to a
 * temporary file by runLines. Failures are reported where they occur and come back as false, so
 * callers need not report them again.
 */
#include "printing/PrinterDOC.h"

#include "core/Files.h"
#include "printing/PrintBuffer.h"
#include "printing/PrinterDCP.h"
#include "printing/WordProcessor.h"

namespace prn {

// The connection is tried before the file check, so with no word processor the operator sees error
// 6 even if the file is missing too.
bool PrinterDOC::run(const std::string& path, Then then)
{
    WordProcessor& word = WordProcessor::current();
    if (!word.connect())
    {
        reportError(6);
        return false;
    }
    if (!core::FileExists(path))
    {
        reportError(7);
        return false;
    }
    try
    {
        switch (then)
        {
        case Then::Print:
            if (!word.print(path))
            {
                reportError(1);
                return false;
            }
            return true;
        case Then::Preview:
            if (!word.preview(path))
            {
                reportError(2);
                return false;
            }
            return true;
        case Then::Edit:
            if (!word.edit(path))
            {
                reportError(6);
                return false;
            }
            return true;
        }
    }
    catch (...)
    {
        // The same codes as for a false result above: 1 for printing, 2 for preview, 6 for
        // editing.
        reportError(then == Then::Print ? 1 : then == Then::Preview ? 2 : 6);
    }
    return false;
}

bool PrinterDOC::runLines(const core::StringList& lines, Then then)
{
    std::string path;
    try
    {
        path = tempDocumentPath();
        lines.saveToFile(path);
    }
    catch (...)
    {
        reportError(8);
        return false;
    }
    const bool ok = run(path, then);
    // Only a successful print is finished with the file. After preview or editing the word
    // processor still has it open, so it must stay.
    if (ok && then == Then::Print)
        core::DeleteFile(path);
    return ok;
}

bool PrinterDOC::newDocument(const ptr::Pattern*)
{
    WordProcessor& word = WordProcessor::current();
    if (!word.connect())
    {
        reportError(6);
        return false;
    }
    // Calls edit directly instead of run, whose file check would reject the empty path.
    if (!word.edit(""))
    {
        reportError(6);
        return false;
    }
    return true;
}

bool PrinterDOC::printFile(const std::string& path) { return run(path, Then::Print); }
bool PrinterDOC::printLines(const core::StringList& lines) { return runLines(lines, Then::Print); }

bool PrinterDOC::printBuffer()
{
    PrintBuffer& buffer = PrintBuffer::getInstance();
    // The trimmed text is written back into the shared buffer, so later users of the buffer see it
    // as well. An empty buffer skips the loop and still goes on to printLines.
    for (int i = 0; i < buffer.count(); ++i)
        buffer.setLine(i, PrintBuffer::removePageBreaksInTail(buffer.line(i), 50));
    return printLines(buffer.lines());
}

bool PrinterDOC::previewFile(const std::string& path) { return run(path, Then::Preview); }
bool PrinterDOC::previewLines(const core::StringList& lines) { return runLines(lines, Then::Preview); }

bool PrinterDOC::editFile(const std::string& path, const ptr::Pattern*) { return run(path, Then::Edit); }
bool PrinterDOC::editLines(const core::StringList& lines, const ptr::Pattern*) { return runLines(lines, Then::Edit); }

void PrinterDOC::appendToBuffer(const std::string& text) { appendRtfToBuffer(text); }

}  // namespace prn
