#pragma once
// Lays an RTF document out into pages: the font and colour tables, character formatting
// (font, size, bold, italic, underline, colour), paragraphs (alignment, indents, spacing,
// tab stops), line breaks, tables (rows of cells with their widths and borders), page
// breaks and the page setup. Headers, footers, pictures and fields' codes are left out.
#include "print/PageList.h"

namespace prn {

class RtfDocument;

PageList RenderRtf(const RtfDocument& doc, const std::string& title = {});

}  // namespace prn
