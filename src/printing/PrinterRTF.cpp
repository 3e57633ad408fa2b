/*
 * Prints, previews and edits RTF documents in a window of the program itself. An operation first
 * opens a fresh window through openLines or openFile, may set its caption, and ends in a step that
 * prints, previews or edits and then destroys it. The steps share window_ and use it without a
 * null check, so they may run only after an open step has returned true.
 */
#include "printing/PrinterRTF.h"

#include "core/Files.h"
#include "printing/TPrintWPTools.h"

namespace prn {

// Constructor and destructor are defined here, where TPrintWPTools is a complete type, as the
// owning pointer needs to destroy it.
PrinterRTF::PrinterRTF() = default;
PrinterRTF::~PrinterRTF() = default;

bool PrinterRTF::openWindow()
{
    try
    {
        // Replaces a window left from an earlier operation, which is destroyed by the assignment.
        window_ = std::make_unique<TPrintWPTools>();
        window_->clearDocument();
        return true;
    }
    catch (...)
    {
        window_.reset();
        reportError(4);
        return false;
    }
}

// Null lines give an empty document, which is how newDocument starts.
bool PrinterRTF::openLines(const core::StringList* lines)
{
    if (!openWindow())
        return false;
    try
    {
        if (lines)
            window_->loadLines(*lines);
        // Cleared after loading, so that the loaded text does not count as a change by the
        // operator.
        window_->setModified(false);
        return true;
    }
    catch (...)
    {
        reportError(10);
        return false;
    }
}

bool PrinterRTF::openFile(const std::string& path)
{
    if (!openWindow())
        return false;
    try
    {
        window_->loadFile(path);
        window_->setFileName(path);
        return true;
    }
    catch (...)
    {
        reportError(7);
        return false;
    }
}

void PrinterRTF::closeWindow() { window_.reset(); }

bool PrinterRTF::printAndClose()
{
    try
    {
        window_->printDocument();
        closeWindow();
        return true;
    }
    catch (...)
    {
        // The window is destroyed before the report, so it is gone when the message appears; the
        // report still runs inside the handler, with the exception current.
        closeWindow();
        reportError(1);
        return false;
    }
}

bool PrinterRTF::previewAndClose()
{
    try
    {
        window_->runPreview();
        closeWindow();
        return true;
    }
    catch (...)
    {
        closeWindow();
        reportError(2);
        return false;
    }
}

// Tools are set only when there are macros, and before arrangeTools, which runs in both cases and
// is told which one applies.
void PrinterRTF::prepareEdit(const ptr::Pattern* macros)
{
    if (macros)
        window_->setTools(macros);
    window_->arrangeTools(macros != nullptr);
}

// ShowModal returns when the operator closes the window. The result is true whatever was done
// there: it means the editor ran, not that anything was saved.
bool PrinterRTF::editAndClose(const ptr::Pattern* macros)
{
    prepareEdit(macros);
    window_->ShowModal();
    closeWindow();
    return true;
}

bool PrinterRTF::newDocument(const ptr::Pattern* macros)
{
    if (!openLines(nullptr))
        return false;
    window_->SetCaption("Nowy dokument");
    return editAndClose(macros);
}

// The && keeps printAndClose from running on a window that failed to open or load.
bool PrinterRTF::printFile(const std::string& path) { return openFile(path) && printAndClose(); }
bool PrinterRTF::printLines(const core::StringList& lines) { return openLines(&lines) && printAndClose(); }

bool PrinterRTF::previewFile(const std::string& path)
{
    if (!openFile(path))
        return false;
    window_->SetCaption("Podgląd wydruku - " + core::ExtractFileName(path));
    return previewAndClose();
}

bool PrinterRTF::previewLines(const core::StringList& lines)
{
    if (!openLines(&lines))
        return false;
    window_->SetCaption("Podgląd wydruku");
    return previewAndClose();
}

bool PrinterRTF::editFile(const std::string& path, const ptr::Pattern* macros)
{
    if (!openFile(path))
        return false;
    window_->SetCaption("Edycja dokumentu - " + core::ExtractFileName(path));
    return editAndClose(macros);
}

bool PrinterRTF::editLines(const core::StringList& lines, const ptr::Pattern* macros)
{
    if (!openLines(&lines))
        return false;
    window_->SetCaption("Edycja dokumentu");
    return editAndClose(macros);
}

std::string PrinterRTF::editSaved(const std::string& target, const ptr::Pattern* macros)
{
    prepareEdit(macros);
    window_->setTargetFile(target);
    window_->ShowModal();
    // Read before closeWindow, which destroys the window holding the answer. An empty result means
    // the operator closed the editor without saving.
    const std::string result = window_->isSaved() ? target : std::string();
    closeWindow();
    return result;
}

std::string PrinterRTF::editFileSaved(const std::string& source, const std::string& target,
                                      const ptr::Pattern* macros)
{
    // Resolved once, so that the name given to the window as its target file and the name returned
    // are the same even when it was generated.
    const std::string name = resolveTarget(target);
    if (!openFile(source))
        return {};
    window_->SetCaption("Edycja dokumentu - " + core::ExtractFileName(source));
    return editSaved(name, macros);
}

std::string PrinterRTF::editLinesSaved(const core::StringList& lines, const std::string& target,
                                       const ptr::Pattern* macros)
{
    const std::string name = resolveTarget(target);
    if (!openLines(&lines))
        return {};
    window_->SetCaption("Edycja dokumentu");
    return editSaved(name, macros);
}

std::string PrinterRTF::editBufferSaved(const std::string& target, const ptr::Pattern* macros)
{
    // The lines are a separate list, so the edit ends up in the target file and the print buffer
    // keeps its text.
    return editLinesSaved(bufferLines(), target, macros);
}

void PrinterRTF::appendToBuffer(const std::string& text) { appendRtfToBuffer(text); }

}  // namespace prn
