#pragma once
// Lays an RTF document out into pages: the font and colour tables, character formatting
// (font, size, bold, italic, underline, colour), paragraphs (left, right, centred and
// justified; indents, spacing, tab stops), line breaks, tables (rows of cells with their
// widths and borders), page breaks, the page setup, headers and footers (for all pages,
// the first page, left and right pages; PAGE and NUMPAGES fields) and pictures (PNG and
// JPEG drawn; metafiles and bitmaps as an empty frame of their size). Other fields show
// their last result.
#include "print/PageList.h"

namespace prn {

class RtfDocument;

PageList RenderRtf(const RtfDocument& doc, const std::string& title = {});

}  // namespace prn
