#pragma once
// An edited document written as the document read with the edits made in place: the
// characters, paragraph ends, table rows and page breaks the editor shows are compared
// with those read (a difference of the two sequences), and only what was typed, deleted
// or reformatted changes in the bytes. Everything else, including what the editor does not
// know (line spacing, styles, fields, other programs' groups), stays as it was read. No Qt
// here: the editor hands its content over as units.
#include "print/RtfModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prn::rtfsplice {

// How a character looks: what the editor shows and can change.
struct CharLook {
    std::string family;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false, protect = false;
    char vpos = 0;
    std::optional<ui::Color> fg, bg;
    bool operator==(const CharLook&) const = default;
};

struct TabLook {
    int pos = 0;
    char kind = 'l';
    char leader = 0;
    bool operator==(const TabLook&) const = default;
};

struct ParLook {
    char align = 'l';
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    std::vector<TabLook> tabs;
    int borders = 0;
    std::optional<ui::Color> shading;
    int style = 0;
    bool keep = false;
    bool intbl = false;
    // What the editor carries along without showing it: the paragraph words the model does
    // not know (a page break before as \\pagebb among them) and the words that style each
    // border side (top, bottom, left, right).
    std::string extra;
    std::string sideWords[4];
    bool operator==(const ParLook&) const = default;
};

struct CellLook {
    int right = 0;
    int sides = 0;
    bool operator==(const CellLook&) const = default;
};

struct RowLook {
    int left = 0, gap = 108;
    std::vector<CellLook> cells;
    bool operator==(const RowLook&) const = default;
};

// The page's paper (as for portrait) and margins in twips.
struct PageLook {
    int paperw = 11906, paperh = 16838, margl = 1800, margr = 1800, margt = 1440, margb = 1440;
    bool landscape = false;
    bool operator==(const PageLook&) const = default;
};
PageLook pageOf(const rtfmodel::Doc& d);

// The font name shown for a font number (the document's, else Times New Roman).
std::string fontName(const rtfmodel::Doc& d, int font);
CharLook lookOf(const rtfmodel::Doc& d, const rtfmodel::CharFmt& f);
ParLook lookOf(const rtfmodel::Doc& d, const rtfmodel::ParFmt& f);
RowLook lookOf(const rtfmodel::Row& r);

// A picture the editor got from elsewhere (a file, the clipboard).
struct NewPicture {
    std::string png;
    int pixelsWide = 0, pixelsHigh = 0;
    int width = 0, height = 0;   // twips
};

struct Unit {
    enum class Kind : unsigned char { Char, Picture, Field, ParEnd, CellEnd, RowEnd, PageBreak };
    Kind kind = Kind::Char;
    char32_t ch = 0;    // Char: the code point ('\t' a tab, '\n' a line break)
    // Picture: the document's picture number (-1 a new one); Field: where the field stands
    // in the source.
    long long id = -1;
    CharLook look;      // Char, Picture, Field; of a paragraph end: its mark's
    ParLook par;        // ParEnd, CellEnd
    RowLook row;        // RowEnd
    bool empty = false; // ParEnd, CellEnd: a paragraph without characters
    bool cell = false;  // in a table's cell (a row end too)
    std::shared_ptr<const NewPicture> picture;   // a new picture
};

// A story is the body ("") or a header or footer by its word ("header", "footerf", ...).
using Stories = std::vector<std::pair<std::string, std::vector<Unit>>>;

// The units of a document as the editor shows them: what the editor's content is compared
// with, and, read back, what a written document must give again.
Stories unitsOf(const rtfmodel::Doc& d);

// True when two contents show alike (a picture compared by being one).
bool sameContent(const Stories& a, const Stories& b);

// The bytes of `source` (read with its source kept and collected into `doc`) changed so that
// they show `edited` on the page `page`. Stories of the document that `edited` does not name
// are emptied.
std::string splice(const std::string& source, const rtfmodel::Doc& doc, const Stories& edited,
                   const PageLook& page);

}  // namespace prn::rtfsplice
