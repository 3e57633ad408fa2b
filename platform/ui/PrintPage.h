#pragma once
// One-page printing through a canvas, for short printouts such as an error description.
// Documents go to the system's default printer, or to a PDF file when one is set (tests
// and printing to a file).
#include "ui/Canvas.h"

#include <functional>
#include <string>

namespace ui {

struct PageInfo {
    int width = 0;   // printable width in printer pixels
    int height = 0;  // printable height in printer pixels
    int dpi = 0;     // printer pixels per inch
};

// Empty: the default printer; otherwise the name of the PDF file documents go to.
void SetPrintToFile(const std::string& pdfPath);
const std::string& PrintToFile();

// Begins a document, lets `draw` paint one page in printer pixels and ends the document.
// False when the target cannot be opened (no printer, a file that cannot be written);
// an exception of `draw` ends the document and reaches the caller.
bool PrintPage(const std::string& documentName, const std::function<void(Canvas&, const PageInfo&)>& draw);

}  // namespace ui
