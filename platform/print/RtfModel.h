#pragma once
// What an RTF document says, as the renderer and the editor read it: the font and colour
// tables, the page set-up, the body as paragraphs of formatted runs (text, pictures, page
// number fields), table rows and page breaks, and the page headers and footers.
#include "ui/Graphics.h"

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
};

struct Tab {
    int pos = 0;   // twips
    char kind = 'l';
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
};

struct Run {
    std::string text;   // a field: its last result
    CharFmt fmt;
    bool tab = false;
    int picture = -1;   // index into Doc::pictures
    char field = 0;     // 'p' the page number, 'n' the number of pages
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
};

struct Cell {
    std::vector<Para> paras;
    int right = 0;
    bool border = false;   // a line on any side
    int sides = 0;         // the sides with a line (ParFmt::Side)
};

struct Row {
    std::vector<Cell> cells;
    int left = 0, gap = 108;
};

struct Block {
    enum class Kind { Para, Row, PageBreak } kind;
    Para para;
    Row row;
};

struct Doc {
    std::map<int, std::string> fonts;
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
};

// No Qt here either, so that the fuzz target reads documents through it too.
Doc Collect(const RtfDocument& doc);

}  // namespace rtfmodel
}  // namespace prn
