/*
 * Supplies what the print targets have in common: default operations, the choice of a target from
 * a file name or format code, error reports, and helpers for files and the print buffer. Many
 * defaults consult offers() and then reduce a buffer, copy or save variant to the target's own
 * file or lines operation; what is not offered ends in message 11. The free functions at the end
 * create a target, pass the caller's settings through the global setup, run one operation and give
 * the settings back. The print buffer and the global setup are process-wide, so successive targets
 * see the same state.
 */
#include "printing/PrinterBase.h"

#include "core/DateTime.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Process.h"
#include "core/Random.h"
#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "printing/PrintBuffer.h"
#include "printing/PrinterDCP.h"
#include "printing/PrinterDOC.h"
#include "printing/PrinterOTH.h"
#include "printing/PrinterRTF.h"
#include "printing/text/PrinterTXT.h"

#include "printing/PrinterSetup.h"

#include <ctime>
#include <exception>

namespace prn {

// ---------------------------------------------------------------- unavailable defaults

bool PrinterBase::unavailable() const
{
    // The constant false lets a default operation return this call directly, so the message and
    // the failed result stay together. unavailableText does the same for operations that return a
    // name.
    showMessage(11, 'I');
    return false;
}

std::string PrinterBase::unavailableText() const
{
    showMessage(11, 'I');
    return {};
}

bool PrinterBase::newDocument(const ptr::Pattern*) { return unavailable(); }
bool PrinterBase::printFile(const std::string&) { return unavailable(); }
bool PrinterBase::printLines(const core::StringList&) { return unavailable(); }

// The & binds tighter than ?:, so the flag is tested first. printLines is virtual and runs the
// target's override; a target that sets offPrint without overriding it would end in unavailable()
// after all.
bool PrinterBase::printBuffer() { return offers() & offPrint ? printLines(bufferLines()) : unavailable(); }

std::string PrinterBase::printFileCopy(const std::string& source, const std::string& target)
{
    return offers() & offPrint ? copyAnd(source, target, &PrinterBase::printFile) : unavailableText();
}

std::string PrinterBase::printLinesSaved(const core::StringList& lines, const std::string& target)
{
    return offers() & offPrint ? saveAnd(lines, target, &PrinterBase::printFile) : unavailableText();
}

std::string PrinterBase::printBufferSaved(const std::string& target)
{
    return offers() & offPrint ? saveAnd(bufferLines(), target, &PrinterBase::printFile) : unavailableText();
}

bool PrinterBase::previewFile(const std::string&) { return unavailable(); }
bool PrinterBase::previewLines(const core::StringList&) { return unavailable(); }

bool PrinterBase::previewBuffer() { return offers() & offPreview ? previewLines(bufferLines()) : unavailable(); }

std::string PrinterBase::previewFileCopy(const std::string& source, const std::string& target)
{
    return offers() & offPreview ? copyAnd(source, target, &PrinterBase::previewFile) : unavailableText();
}

std::string PrinterBase::previewLinesSaved(const core::StringList& lines, const std::string& target)
{
    return offers() & offPreview ? saveAnd(lines, target, &PrinterBase::previewFile) : unavailableText();
}

std::string PrinterBase::previewBufferSaved(const std::string& target)
{
    return offers() & offPreview ? saveAnd(bufferLines(), target, &PrinterBase::previewFile) : unavailableText();
}

bool PrinterBase::editFile(const std::string&, const ptr::Pattern*) { return unavailable(); }
bool PrinterBase::editLines(const core::StringList&, const ptr::Pattern*) { return unavailable(); }

bool PrinterBase::editBuffer(const ptr::Pattern* macros)
{
    return offers() & offEdit ? editLines(bufferLines(), macros) : unavailable();
}

// The saved edits have no standard form in the base: offEdit is not consulted, so a target that
// offers them must override all three, as PrinterRTF does.
std::string PrinterBase::editFileSaved(const std::string&, const std::string&, const ptr::Pattern*)
{
    return unavailableText();
}
std::string PrinterBase::editLinesSaved(const core::StringList&, const std::string&, const ptr::Pattern*)
{
    return unavailableText();
}
std::string PrinterBase::editBufferSaved(const std::string&, const ptr::Pattern*) { return unavailableText(); }
std::string PrinterBase::bufferText() { return offers() & offBuffer ? bufferLines().text() : unavailableText(); }
void PrinterBase::appendToBuffer(const std::string&) { showMessage(11, 'I'); }

// ---------------------------------------------------------------- formats and factory

int PrinterBase::formatOfFile(const std::string& name)
{
    const std::string ext = core::ExtractFileExt(name);
    // A name without an extension is compared exactly as given, so a bare "DOC" is accepted as a
    // format name while "doc" gives 6. With an extension case does not matter: "list.rtf" becomes
    // ".RTF" and gives 2.
    const std::string key = ext.empty() ? name : core::UpperCase(ext);
    if (key == ".DOC" || key == "DOC")
        return 1;
    if (key == ".RTF" || key == "RTF")
        return 2;
    if (key == ".DOK" || key == "DOK")
        return 3;
    if (key == ".PDF" || key == "PDF")
        return 4;
    if (key == ".DCP" || key == "DCP")
        return 5;
    return 6;
}

std::unique_ptr<PrinterBase> PrinterBase::createForFormat(int code)
{
    switch (code)
    {
    case 1: return std::make_unique<PrinterDOC>();
    case 2: return std::make_unique<PrinterRTF>();
    case 3: return std::make_unique<PrinterTXT>();
    case 5: return std::make_unique<PrinterDCP>();
    // Code 4 has no case of its own and lands here together with 6 and unknown codes, so a target
    // is returned for every int.
    default: return std::make_unique<PrinterOTH>();
    }
}

std::unique_ptr<PrinterBase> PrinterBase::createForFile(const std::string& name)
{
    return createForFormat(formatOfFile(name));
}

// ---------------------------------------------------------------- errors

std::string PrinterBase::errorText(int code)
{
    // The texts end in a space so that a path can be appended directly, as shellOpen does with
    // code 6. Callers pass the codes as plain numbers, so a renumbering must reach every
    // reportError and showMessage call.
    switch (code)
    {
    case 0: return "Błąd utworzenia formatu ";
    case 1: return "Błąd drukowania ";
    case 2: return "Błąd podglądu ";
    case 3: return "Błąd edycji ";
    case 4: return "Błąd podczas tworzenia aplikacji ";
    case 5: return "Błąd podczas usuwania aplikacji ";
    case 6: return "Błąd podczas otwierania aplikacji ";
    case 7: return "Błąd podczas otwierania pliku ";
    case 8: return "Błąd podczas zapisywania pliku ";
    case 9: return "Błąd podczas kasowania pliku ";
    case 10: return "Błąd podczas otwierania bufora ";
    case 11: return "Funkcja niedostępna dla tego formatu ";
    default: return "Nierozpoznany błąd ";
    }
}

// For the DOC target and code 7 this gives "Błąd formatu DOC: Błąd podczas otwierania pliku ".
std::string PrinterBase::errorMessage(int code) const { return errorTitle() + " " + errorText(code); }

void PrinterBase::showMessage(int code, char kind) const { mng::showMessageDlg(errorText(code), errorTitle(), kind, 0); }

void PrinterBase::reportError(int code) const
{
    mng::Manager::getInstance().handleExceptionEx(errorMessage(code), "", true);
}

// ---------------------------------------------------------------- names and files

std::string PrinterBase::uniqueName()
{
    core::Random r(unsigned(std::time(nullptr)));
    std::string stem;
    for (int i = 0; i < 3; ++i)
        stem += char('a' + r.next() % 26);
    return stem + core::FormatDateTime("yyyymmddhhnnss", core::Now());
}

std::string PrinterBase::resolveTarget(const std::string& target) const
{
    // The empty test has to come first, since back() on an empty string is undefined. In the DOC
    // target "out/" becomes "out/" plus a generated name and ".DOC", while "out/a" is returned
    // unchanged, with no extension added.
    if (target.empty() || core::isPathDelimiter(target.back()))
        return target + newFileName();
    return target;
}

std::string PrinterBase::copyFileTo(const std::string& source, const std::string& target) const
{
    // Resolved once and kept, because a second call could generate a different name; the caller
    // learns the generated name only from the result.
    const std::string name = resolveTarget(target);
    if (core::CopyFile(source, name, false))
        return name;
    reportError(8);
    return {};
}

std::string PrinterBase::saveLinesTo(const core::StringList& lines, const std::string& target) const
{
    const std::string name = resolveTarget(target);
    try
    {
        lines.saveToFile(name);
        return name;
    }
    catch (...)
    {
        // Reported inside the handler, while the exception is still current, so that it can be
        // logged with the message. The caller sees the failure only as an empty name.
        reportError(8);
        return {};
    }
}

core::StringList PrinterBase::bufferLines()
{
    core::StringList list;
    PrintBuffer::getInstance().copyTo(list, false);
    return list;
}

// The operation comes as a member pointer; since the operations are virtual,
// &PrinterBase::printFile called through this object runs the target's override. An empty name
// means the copy failed and was already reported, so the operation is skipped. The operation works
// on the copy, not on the source.
std::string PrinterBase::copyAnd(const std::string& source, const std::string& target, FileOp op)
{
    const std::string made = copyFileTo(source, target);
    if (!made.empty())
        (this->*op)(made);
    return made;
}

std::string PrinterBase::saveAnd(const core::StringList& lines, const std::string& target, FileOp op)
{
    const std::string made = saveLinesTo(lines, target);
    if (!made.empty())
        (this->*op)(made);
    return made;
}

void PrinterBase::appendRtfToBuffer(const std::string& text)
{
    PrintBuffer& buffer = PrintBuffer::getInstance();
    // An RTF document has a single header at its start, so only the entry that opens the buffer
    // may keep its own. A later entry with its header left in would put a second one in the middle
    // of the joined text.
    if (buffer.isEmpty())
        buffer.add(text, true);
    else
        buffer.add(PrintBuffer::cutRtfHeader(text), false);
}

bool PrinterBase::shellOpen(const std::string& path) const
{
    auto& m = mng::Manager::getInstance();
    // Checked before the open so that a missing file gets a message naming it. An open that
    // returns false is reported with error 6 and the path instead, and an exception is caught
    // here, so callers only have to test the result.
    if (!core::FileExists(path))
    {
        m.handleExceptionEx("Plik o nazwie: " + path + " nie został znaleziony", "", true);
        return false;
    }
    try
    {
        if (core::ShellOpen(path, core::ShowMode::Maximized))
            return true;
        m.handleExceptionEx(errorMessage(6) + path, "", true);
    }
    catch (...)
    {
        m.handleExceptionEx("Plik o nazwie: " + path + " nie został znaleziony", "", true);
    }
    return false;
}

// ---------------------------------------------------------------- settings

void PrinterBase::takeSettings(PrinterSetup* settings)
{
    // Null means the caller has no settings of its own: the operation then runs with the global
    // setup as it stands, and giveBackSettings has nothing to return.
    if (settings)
        globalPrinterSetup().assign(*settings);
}

void PrinterBase::giveBackSettings(PrinterSetup* settings)
{
    if (settings)
        settings->assign(globalPrinterSetup());
}

// ---------------------------------------------------------------- caller-side operations

namespace {

// Takes ownership of the target for one operation. The settings must go into the global setup
// before the operation and be copied back after it, so that changes made there meanwhile reach the
// caller, also when the operation returned false.
template <class Op> bool runOn(std::unique_ptr<PrinterBase> target, PrinterSetup* settings, Op op)
{
    if (!target)
        return false;
    PrinterBase::takeSettings(settings);
    const bool ok = op(*target);
    PrinterBase::giveBackSettings(settings);
    return ok;
}

}  // namespace

bool newDocumentByFormat(int format) { return newDocumentByFormat(format, nullptr, nullptr); }

bool newDocumentByFormat(int format, const ptr::Pattern* macros, PrinterSetup* settings)
{
    // Capturing by reference is enough, because runOn calls the lambda before it returns.
    return runOn(PrinterBase::createForFormat(format), settings,
                 [&](PrinterBase& t) { return t.newDocument(macros); });
}

bool printByFormat(const core::StringList& lines, int format, PrinterSetup* settings)
{
    return runOn(PrinterBase::createForFormat(format), settings, [&](PrinterBase& t) { return t.printLines(lines); });
}

// The template file is not opened here; only its name is examined. "x.rtf" gives format 2, so
// PrinterRTF prints the lines, while a name with an unknown extension gives PrinterOTH, which
// answers with the unavailable message.
bool printByTemplate(const core::StringList& lines, const std::string& templateFile, PrinterSetup* settings)
{
    return runOn(PrinterBase::createForFile(templateFile), settings,
                 [&](PrinterBase& t) { return t.printLines(lines); });
}

bool previewByTemplate(const core::StringList& lines, const std::string& templateFile, PrinterSetup* settings)
{
    return runOn(PrinterBase::createForFile(templateFile), settings,
                 [&](PrinterBase& t) { return t.previewLines(lines); });
}

bool editByTemplate(const core::StringList& lines, const std::string& templateFile, const ptr::Pattern* macros,
                    PrinterSetup* settings)
{
    return runOn(PrinterBase::createForFile(templateFile), settings,
                 [&](PrinterBase& t) { return t.editLines(lines, macros); });
}

}  // namespace prn
