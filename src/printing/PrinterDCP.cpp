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

bool PrinterDCP::editBuffer(const ptr::Pattern*) { return previewBuffer(); }

void PrinterDCP::appendToBuffer(const std::string& text) { PrintBuffer::getInstance().add(text, false); }

}  // namespace prn
