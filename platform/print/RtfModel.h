#pragma once
// What an RTF document says, as the renderer and the editor read it: the font and colour
// tables, the paragraph styles, the page set-up, the body as paragraphs of formatted runs
// (text, pictures, page number fields), table rows and page breaks, and the page headers
// and footers. Read from a document that kept its source, every character, paragraph end,
// row and page break also knows where it stands in the bytes read.
#include "ui/Graphics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace prn {

class RtfDocument;
struct RtfNode;

namespace rtfmodel {

// Twips (1/1440 inch) to millimetres.
inline double mm(double twips) { return twips / 1440.0 * 25.4; }

struct CharFmt {
    int font = 0;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false;
    int color = 0;
    int highlight = 0;   // the text's background (colour table index, 0 none)
    bool strike = false;
    char vpos = 0;       // 'u' superscript, 'd' subscript
    bool protect = false;
};

struct Tab {
    int pos = 0;   // twips
    char kind = 'l';     // 'l', 'c', 'r', 'd' (decimal)
    char leader = 0;     // 'd' dots, 'h' hyphens, 'u' underline, 't' thick line, 'e' equal signs
};

// Bytes of the source: [at, end).
struct Span {
    std::uint32_t at = 0, end = 0;
};

struct ParFmt {
    char align = 'l';
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    std::vector<Tab> tabs;
    char nextTabKind = 'l';
    bool intbl = false;
    // Paragraph border sides (a single line each) and shading (colour table index, 0 none).
    enum Side { Top = 1, Bottom = 2, Left = 4, Right = 8 };
    int borders = 0;
    int shading = 0;
    bool pagebb = false;   // a page break before the paragraph
    int style = 0;         // \sN
    bool keep = false;     // its lines on one page
    // Paragraph words the model does not know (line spacing, keep with next, ...) and the
    // words that style each border side, as read; written again with the paragraph.
    std::string extra;
    std::string sideWords[4];   // top, bottom, left, right
};

struct Run {
    std::string text;   // a field: its last result
    CharFmt fmt;
    bool tab = false;
    int picture = -1;   // index into Doc::pictures
    char field = 0;     // 'p' the page number, 'n' the number of pages
    // Kept source: where each character stands (a tab, line break, picture or field: one).
    std::vector<Span> spans;
    int fieldResult = -1;   // part of the shown result of Doc::fieldResults[n]
};

// A picture: PNG or JPEG data shown as it is; any other kind (metafiles, bitmaps) keeps
// only its size and shows as an empty frame.
struct Picture {
    enum class Format { Png, Jpeg, Other } format = Format::Other;
    std::shared_ptr<const std::string> data;   // the decoded bytes (PNG, JPEG)
    double width = 0, height = 0;  // mm, as shown
    std::shared_ptr<const RtfNode> source;   // the {\pict} group as read, written back as it was
};

struct Para {
    ParFmt fmt;
    std::vector<Run> runs;
    CharFmt endFmt;
    // Kept source: the word that ends the paragraph (\par, \cell, \page); empty at the
    // place where a paragraph ends without one of its own.
    Span mark;
    std::string markWord;
    bool late = false;     // a paragraph word after its first character
};

struct Cell {
    std::vector<Para> paras;
    int right = 0;
    bool border = false;   // a line on any side
    int sides = 0;         // the sides with a line (ParFmt::Side)
    Span mark;             // its \cell
    std::string extra;     // cell words the model does not know, as read
    std::string sideWords[4];
};

struct Row {
    std::vector<Cell> cells;
    int left = 0, gap = 108;
    std::string extra;           // row words the model does not know, as read
    std::vector<Span> defs;      // its definitions (\trowd ... \cellx)
    Span mark;                   // its \row
};

struct Block {
    enum class Kind { Para, Row, PageBreak } kind;
    Para para;
    Row row;
    Span span;   // a page break's \page
};

// A field other than a page number shows its result as text; kept source: the field's
// group and the character state around it.
struct FieldResult {
    Span group;
    CharFmt outer;
};

// A paragraph style of the style sheet.
struct Style {
    int number = 0;
    std::string name;
    ParFmt par;
    CharFmt ch;
};

struct Doc {
    std::map<int, std::string> fonts;
    // Every \'hh of the document stands in Windows-1250 (no font or \ansicpg names another
    // code page).
    bool cp1250 = true;
    std::vector<Picture> pictures;
    std::vector<ui::Color> colors;
    int deff = 0, deftab = 720;
    int paperw = 11906, paperh = 16838, margl = 1800, margr = 1800, margt = 1440, margb = 1440;
    bool landscape = false;
    std::vector<Block> blocks;
    // Headers and footers by their control word ("header", "headerl", "headerr",
    // "headerf", "footer", ...); \titlepg gives the first page its own, \facingp the left
    // and right pages theirs.
    std::map<std::string, std::vector<Block>> stories;
    bool titlepg = false, facingp = false;
    int headery = 720, footery = 720;
    std::vector<Style> styles;
    std::vector<FieldResult> fieldResults;
    // Kept source: where the body and each story end (before its closing brace), and the
    // closing braces of the font and colour tables (0 without the table).
    bool hasSpans = false;
    std::uint32_t bodyEnd = 0;
    std::map<std::string, std::uint32_t> storyEnd;
    std::uint32_t fontTableEnd = 0, colorTableEnd = 0;
    std::uint32_t headerEnd = 0;   // after the header tables, where a colour table may go
    // The page's words (paperw, pgwsxn, margl, landscape, ...) where they stand.
    std::vector<std::pair<std::string, Span>> pageWords;
};

// No Qt here either, so that the fuzz target reads documents through it too.
Doc Collect(const RtfDocument& doc);

}  // namespace rtfmodel
}  // namespace prn
