#include "printing/text/PrinterTXT.h"

#include "core/Files.h"
#include "printing/PrintBuffer.h"
#include "printing/PrinterSetup.h"
#include "printing/text/TPrevTXT.h"
#include "printing/text/TPrnTXT.h"

namespace prn {

namespace {
core::StringList bufferEntries() { return PrintBuffer::getInstance().lines(); }
}  // namespace

PrinterTXT::PrinterTXT() = default;
PrinterTXT::~PrinterTXT() = default;

bool PrinterTXT::openPreviewWindow()
{
    try
    {
        preview_ = std::make_unique<TPrevTXT>();
        preview_->setWordWrap(globalPrinterSetup().getWordWrap());
        return true;
    }
    catch (...)
    {
        preview_.reset();
        reportError(4);
        return false;
    }
}

bool PrinterTXT::openEditor()
{
    try
    {
        editor_ = std::make_unique<TPrnTXT>();
        editor_->setWordWrap(globalPrinterSetup().getWordWrap());
        return true;
    }
    catch (...)
    {
        editor_.reset();
        reportError(4);
        return false;
    }
}

void PrinterTXT::finishEditing()
{
    editor_->setModified(false);
    editor_->editWith(&globalPrinterSetup());
    editor_.reset();
}

bool PrinterTXT::newDocument(const ptr::Pattern*)
{
    if (!openEditor())
        return false;
    editor_->SetCaption("Nowy dokument");
    finishEditing();
    return true;
}

bool PrinterTXT::printFile(const std::string& path)
{
    if (!openPreviewWindow())
        return false;
    bool printed = false;
    try
    {
        preview_->loadFile(path);
        preview_->printWith(&globalPrinterSetup());
        printed = true;
    }
    catch (...)
    {
    }
    preview_.reset();
    if (!printed)
    {
        // The print routine reports its own failures and never raises, so this path is
        // reached only before anything was sent.
        core::StringList lines;
        lines.loadFromFile(path);
        globalPrinterSetup().printLines(lines);
    }
    return true;
}

bool PrinterTXT::printLines(const core::StringList& lines)
{
    if (!openPreviewWindow())
        return false;
    preview_->setLines(lines);
    preview_->printWith(&globalPrinterSetup());
    preview_.reset();
    return true;
}

bool PrinterTXT::printBuffer() { return printLines(bufferEntries()); }

std::string PrinterTXT::printFileCopy(const std::string& source, const std::string& target)
{
    return copyAnd(source, target, static_cast<FileOp>(&PrinterTXT::printFile));
}

std::string PrinterTXT::printLinesSaved(const core::StringList& lines, const std::string& target)
{
    return saveAnd(lines, target, static_cast<FileOp>(&PrinterTXT::printFile));
}

std::string PrinterTXT::printBufferSaved(const std::string& target)
{
    const std::string made = saveLinesTo(bufferEntries(), target);
    if (!made.empty())
        printFile(made);
    return made;
}

bool PrinterTXT::previewFile(const std::string& path)
{
    if (!openPreviewWindow())
        return false;
    preview_->SetCaption("Podgląd wydruku - " + core::ExtractFileName(path));
    preview_->loadFile(path);
    preview_->cursorToStart();
    preview_->previewWith(&globalPrinterSetup());
    preview_.reset();
    return true;
}

bool PrinterTXT::previewLines(const core::StringList& lines)
{
    if (!openPreviewWindow())
        return false;
    preview_->SetCaption("Podgląd wydruku");
    preview_->setLines(lines);
    preview_->cursorToStart();
    preview_->previewWith(&globalPrinterSetup());
    preview_.reset();
    return true;
}

bool PrinterTXT::previewBuffer() { return previewLines(bufferEntries()); }

std::string PrinterTXT::previewFileCopy(const std::string& source, const std::string& target)
{
    return copyAnd(source, target, static_cast<FileOp>(&PrinterTXT::previewFile));
}

std::string PrinterTXT::previewLinesSaved(const core::StringList& lines, const std::string& target)
{
    return saveAnd(lines, target, static_cast<FileOp>(&PrinterTXT::previewFile));
}

std::string PrinterTXT::previewBufferSaved(const std::string& target)
{
    const std::string made = saveLinesTo(bufferEntries(), target);
    if (!made.empty())
        previewFile(made);
    return made;
}

bool PrinterTXT::editFile(const std::string& path, const ptr::Pattern*)
{
    if (!openEditor())
        return false;
    editor_->SetCaption("Edycja dokumentu - " + core::ExtractFileName(path));
    editor_->setFileName(path);
    editor_->loadFile(path);
    editor_->cursorToStart();
    finishEditing();
    return true;
}

bool PrinterTXT::editLines(const core::StringList& lines, const ptr::Pattern*)
{
    if (!openEditor())
        return false;
    editor_->SetCaption("Edycja dokumentu");
    editor_->setFileName("");
    editor_->setLines(lines);
    editor_->cursorToStart();
    finishEditing();
    return true;
}

bool PrinterTXT::editBuffer(const ptr::Pattern* macros) { return editLines(bufferEntries(), macros); }

std::string PrinterTXT::editSaved(const std::string* path, const core::StringList* lines, const std::string& target)
{
    const std::string name = resolveTarget(target);
    if (!openEditor())
        return {};
    if (path)
    {
        editor_->SetCaption("Edycja dokumentu - " + core::ExtractFileName(*path));
        editor_->setFileName(*path);
        editor_->loadFile(*path);
    }
    else
    {
        editor_->SetCaption("Edycja dokumentu");
        editor_->setFileName("");
        editor_->setLines(*lines);
    }
    editor_->cursorToStart();
    editor_->setModified(false);
    editor_->setTargetFile(name);
    editor_->editWith(&globalPrinterSetup());
    const bool saved = editor_->isSaved();
    editor_.reset();
    return saved ? name : std::string();
}

std::string PrinterTXT::editFileSaved(const std::string& source, const std::string& target, const ptr::Pattern*)
{
    return editSaved(&source, nullptr, target);
}

std::string PrinterTXT::editLinesSaved(const core::StringList& lines, const std::string& target,
                                       const ptr::Pattern*)
{
    return editSaved(nullptr, &lines, target);
}

std::string PrinterTXT::editBufferSaved(const std::string& target, const ptr::Pattern*)
{
    const core::StringList lines = bufferEntries();
    return editSaved(nullptr, &lines, target);
}

std::string PrinterTXT::bufferText()
{
    std::string text;
    for (const std::string& l : PrintBuffer::getInstance().lines())
        text += l + "\r\n";
    return text;
}

void PrinterTXT::appendToBuffer(const std::string& text) { PrintBuffer::getInstance().add(text, true); }

}  // namespace prn
