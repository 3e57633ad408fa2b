#include "printing/PrinterDCP.h"

#include "printing/PrintBuffer.h"

namespace prn {

std::string tempDocumentPath() { return ensureTempDir() + "/_vktemp.doc"; }

bool PrinterDCP::previewFile(const std::string& path) { return shellOpen(path); }

bool PrinterDCP::previewLines(const core::StringList& lines)
{
    const std::string path = tempDocumentPath();
    try
    {
        lines.saveToFile(path);
    }
    catch (...)
    {
        reportError(8);
        return false;
    }
    return previewFile(path);
}

bool PrinterDCP::previewBuffer() { return previewLines(bufferLines()); }

std::string PrinterDCP::previewFileCopy(const std::string& source, const std::string& target)
{
    return copyAnd(source, target, &PrinterBase::previewFile);
}

std::string PrinterDCP::previewLinesSaved(const core::StringList& lines, const std::string& target)
{
    return saveAnd(lines, target, &PrinterBase::previewFile);
}

std::string PrinterDCP::previewBufferSaved(const std::string& target)
{
    return saveAnd(bufferLines(), target, &PrinterBase::previewFile);
}

bool PrinterDCP::editBuffer(const ptr::Pattern*) { return previewBuffer(); }

std::string PrinterDCP::bufferText() { return bufferLines().text(); }

void PrinterDCP::appendToBuffer(const std::string& text) { PrintBuffer::getInstance().add(text, false); }

}  // namespace prn
