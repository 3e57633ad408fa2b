// RTF as other programs write it (data/make_lo_rtf.sh: LibreOffice): letters of other code
// pages, lists, nested tables, struck and raised text; read, laid out and written back.
#include "PrintTestSupport.h"

#include "core/Files.h"
#include "print/PageList.h"
#include "print/RtfDocument.h"
#include "print/RtfModel.h"
#include "print/RtfRenderer.h"
#include "print/RtfSplice.h"

#include <gtest/gtest.h>

#include <regex>

using namespace prn;

namespace {

std::string fixture(const std::string& name)
{
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    return core::readFileBytes(std::string(src ? src : ".") + "/tests/platform/print/data/" + name);
}

// The document as a reader without Unicode reads it: without the \uN, the fallback byte
// after it is read, as in the files of older programs.
std::string withoutUnicode(const std::string& rtf)
{
    return std::regex_replace(rtf, std::regex(R"(\\u-?[0-9]+ ?)"), "");
}

// LibreOffice gives every letter as \uN followed by its byte in the font's code page,
// Windows-1252 for its fonts (\fcharset0), and names no code page for the document; the
// same file as a Windows-1252 document of an older program.
std::string asWindows1252(const std::string& lo)
{
    std::string out = withoutUnicode(lo);
    const std::size_t ansi = out.find("\\ansi");
    return ansi == std::string::npos ? out : out.insert(ansi + 5, "\\ansicpg1252");
}

// The paragraphs' texts in reading order, cells' paragraphs included; tabs as "\t".
std::vector<std::string> paragraphs(const rtfmodel::Doc& d)
{
    std::vector<std::string> out;
    auto para = [&](const rtfmodel::Para& p) {
        std::string t;
        for (const rtfmodel::Run& r : p.runs)
            t += r.tab ? "\t" : r.text;
        out.push_back(t);
    };
    for (const rtfmodel::Block& b : d.blocks)
    {
        if (b.kind == rtfmodel::Block::Kind::Para)
            para(b.para);
        else if (b.kind == rtfmodel::Block::Kind::Row)
            for (const rtfmodel::Cell& c : b.row.cells)
                for (const rtfmodel::Para& p : c.paras)
                    para(p);
    }
    return out;
}

// With VELMORA_SHOTS set, the pages are kept there as a PDF to be looked at.
void keep(const PageList& pages, const std::string& name)
{
    if (const char* dir = std::getenv("VELMORA_SHOTS"))
        SavePdf(pages, std::string(dir) + "/" + name);
}

const PageItem* itemOf(const Page& p, const std::string& text)
{
    for (const PageItem& it : p.items)
        if (it.kind == PageItem::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

}  // namespace

// LibreOffice's Windows-1252 letters read from their bytes alike as from their \uN, laid out
// so, and written back with the same bytes for readers without Unicode.
TEST(RtfOtherProgramsTest, WindowsLettersReadFromTheirBytesAsFromUnicode)
{
    const std::string lo = fixture("znaki_lo.rtf");
    const auto unicode = paragraphs(rtfmodel::Collect(RtfDocument::parse(lo, "znaki_lo.rtf")));
    ASSERT_GE(unicode.size(), 2u);
    ASSERT_EQ(unicode[0], "‘Quoted’ and “double” – café, naïve, Müller; £5, €2 ™ œ Š");
    const RtfDocument bytes = RtfDocument::parse(asWindows1252(lo), "znaki_lo.rtf");
    EXPECT_EQ(paragraphs(rtfmodel::Collect(bytes))[0], unicode[0]);
    const PageList pages = RenderRtf(bytes);
    ASSERT_EQ(pages.Count(), 1);
    EXPECT_NE(pages.PageText(0).find("Quoted’ and “double” – café, naïve, Müller; £5, €2 ™ œ Š"), std::string::npos)
        << pages.PageText(0);
    // Written again: each fallback byte in the code page in force, so the bytes read the same.
    const RtfDocument again = RtfDocument::parse(withoutUnicode(bytes.write()), "zapisany.rtf");
    EXPECT_EQ(paragraphs(rtfmodel::Collect(again))[0], unicode[0]);
    const std::string written = bytes.write();
    for (const char* w : {"\\u8216\\'91", "\\u8217\\'92", "\\u339\\'9c", "\\u163\\'a3"})
        EXPECT_NE(written.find(w), std::string::npos) << w;
}

// Which code page a \'hh stands in: the font's \cpg, else its \fcharset, else the
// document's \ansicpg, else Windows-1250; font names in their own font's.
TEST(RtfOtherProgramsTest, BytesStandInTheCodePageOfTheirFont)
{
    struct Case {
        const char* what;
        std::string header, body, expected;
    };
    const std::string fonts = "{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1\\fcharset238 Arial CE;}{\\f2\\fcharset204 Arial "
                              "Cyr;}{\\f3\\fcharset161 Arial Greek;}{\\f4\\fcharset0\\cpg1251 Courier;}}";
    const std::vector<Case> cases = {
        {"no code page named", "\\ansi\\deff0" + fonts, "\\f0 \\'b9\\'9c\\'a3", "ąśŁ"},
        {"Windows-1252", "\\ansi\\ansicpg1252\\deff0" + fonts, "\\f0 \\'91\\'b9\\'9c\\'a3", "‘¹œ£"},
        {"a Central European font in it", "\\ansi\\ansicpg1252\\deff0" + fonts, "{\\f1 \\'b9\\'9c}\\'9c", "ąśœ"},
        {"a Cyrillic font", "\\ansi\\ansicpg1252\\deff0" + fonts, "\\f2 \\'c0\\'e1\\plain\\'e1", "Абá"},
        {"a Greek font", "\\ansi\\ansicpg1250\\deff0" + fonts, "\\f3 \\'e1\\'e2", "αβ"},
        {"the font's own code page", "\\ansi\\ansicpg1252\\deff0" + fonts, "\\f4 \\'c0", "А"},
        {"Windows-1251 for the document", "\\ansi\\ansicpg1251\\deff0" + fonts, "\\f0 \\'c0\\f1 \\'c0", "АŔ"},
    };
    for (const Case& c : cases)
    {
        const RtfDocument d = RtfDocument::parse("{\\rtf1" + c.header + "\\pard " + c.body + "\\par}", "x.rtf");
        EXPECT_EQ(d.plainText(), c.expected + "\n") << c.what;
        EXPECT_EQ(RtfDocument::parse(withoutUnicode(d.write()), "x.rtf").plainText(), c.expected + "\n")
            << c.what << ": " << d.write();
    }
    const RtfDocument named = RtfDocument::parse(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Czcionka \\'b9;}}\\pard\\f0 x\\par}", "x.rtf");
    EXPECT_EQ(rtfmodel::Collect(named).fonts.at(0), "Czcionka ą");
}

// A list's bullets and numbers as the program wrote them (\listtext) start their
// paragraphs, in the editor's model and on the page, ahead of the paragraph's text.
TEST(RtfOtherProgramsTest, ListBulletsAndNumbersAreShownAndPrinted)
{
    const RtfDocument doc = RtfDocument::parse(fixture("listy_lo.rtf"), "listy_lo.rtf");
    const auto paras = paragraphs(rtfmodel::Collect(doc));
    const std::vector<std::string> expected{"Wstęp do listy.", "•\tPierwszy punkt", "•\tDrugi punkt",
                                            "•\tPunkt zagnieżdżony", " 1.\tJeden", " 2.\tDwa", " 3.\tTrzy"};
    ASSERT_GE(paras.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(paras.begin(), paras.begin() + std::ptrdiff_t(expected.size())), expected);
    const PageList pages = RenderRtf(doc);
    keep(pages, "rtf_listy_lo.pdf");
    ASSERT_EQ(pages.Count(), 1);
    const Page& p = pages.Pages[0];
    for (const auto& [mark, text] : std::vector<std::pair<std::string, std::string>>{
             {"•", "Pierwszy punkt"}, {"•", "Punkt zagnieżdżony"}, {"1.", "Jeden"}, {"3.", "Trzy"}})
    {
        const PageItem* t = itemOf(p, text);
        ASSERT_TRUE(t) << text;
        bool found = false;
        for (const PageItem& it : p.items)
            if (it.kind == PageItem::Kind::Text && it.text.find(mark) != std::string::npos &&
                std::fabs(it.y - t->y) < 1.5 && it.x + it.w < t->x)   // one line, fonts of two sizes
                found = true;
        EXPECT_TRUE(found) << mark << " before " << text << "\n" << pages.PageText(0);
    }
    // Deeper levels stand further in.
    EXPECT_GT(itemOf(p, "Punkt zagnieżdżony")->x, itemOf(p, "Drugi punkt")->x + 5);

    // Without the writer's marks the list table gives the same ones.
    const std::string lo = fixture("listy_lo.rtf");
    const std::string bare = std::regex_replace(lo, std::regex(R"(\{\\listtext[^{}]*\})"), "");
    ASSERT_EQ(bare.find("listtext"), std::string::npos);
    auto trimmed = [](std::vector<std::string> v) {
        for (std::string& t : v)
            t.erase(0, t.find_first_not_of(' '));
        return v;
    };
    EXPECT_EQ(trimmed(paragraphs(rtfmodel::Collect(RtfDocument::parse(bare, "bez_znakow.rtf")))), trimmed(paras));
    // Marks written as the paragraph's text (as the editor writes a document anew, the
    // list words kept) are not doubled.
    const std::string asText = std::regex_replace(lo, std::regex(R"(\{\\listtext\\pard\\plain ([^{}]*)\})"), "$1");
    ASSERT_EQ(asText.find("listtext"), std::string::npos);
    EXPECT_EQ(trimmed(paragraphs(rtfmodel::Collect(RtfDocument::parse(asText, "jako_tekst.rtf")))), trimmed(paras));
}

// Struck text prints struck; LibreOffice's raised and lowered text (\up, \dn) prints
// smaller, above and below the line's letters.
TEST(RtfOtherProgramsTest, StruckRaisedAndLoweredTextPrintsSo)
{
    const PageList pages = RenderRtf(RtfDocument::parse(fixture("listy_lo.rtf"), "listy_lo.rtf"));
    ASSERT_EQ(pages.Count(), 1);
    const Page& p = pages.Pages[0];
    const PageItem* struck = itemOf(p, "skreślony");
    const PageItem* plain = itemOf(p, " oraz H");
    ASSERT_TRUE(struck && plain);
    EXPECT_TRUE(struck->font.StrikeOut);
    EXPECT_FALSE(plain->font.StrikeOut);
    std::vector<const PageItem*> twos;
    for (const PageItem& it : p.items)
        if (it.kind == PageItem::Kind::Text && it.text == "2")
            twos.push_back(&it);
    ASSERT_EQ(twos.size(), 2u);
    const double size = plain->font.ExactSize > 0 ? plain->font.ExactSize : plain->font.Size;
    for (const PageItem* two : twos)
        EXPECT_LT(two->font.ExactSize, size * 0.75);
    // Items stand on the line's foot from their top: the raised one as high as full-size
    // letters, so its smaller letters end higher; the lowered one lower.
    EXPECT_NEAR(twos[0]->y, plain->y, 0.01);
    EXPECT_GT(twos[1]->y, plain->y + 0.3);
}

// A nested table's cells (\nestcell) are paragraphs of their outer cell, in LibreOffice's
// order (its own plain-text reading of the file), not one run of text.
TEST(RtfOtherProgramsTest, NestedTableCellsStandApartInTheirOuterCell)
{
    const RtfDocument doc = RtfDocument::parse(fixture("tabele_lo.rtf"), "tabele_lo.rtf");
    const rtfmodel::Doc d = rtfmodel::Collect(doc);
    std::vector<std::string> ours;
    for (const std::string& t : paragraphs(d))
        if (!t.empty())
            ours.push_back(t);
    std::vector<std::string> theirs;
    std::string lo = fixture("tabele_lo.txt");
    if (lo.rfind("\xEF\xBB\xBF", 0) == 0)
        lo.erase(0, 3);
    std::size_t at = 0;
    while (at < lo.size())
    {
        const std::size_t nl = lo.find('\n', at);
        const std::string line = lo.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty())
            theirs.push_back(line);
        at = nl == std::string::npos ? lo.size() : nl + 1;
    }
    EXPECT_EQ(ours, theirs);
    ASSERT_FALSE(d.blocks.empty());
    ASSERT_EQ(d.blocks[0].kind, rtfmodel::Block::Kind::Row);
    const PageList pages = RenderRtf(doc);
    keep(pages, "rtf_tabele_lo.pdf");
    ASSERT_EQ(pages.Count(), 1);
    const PageItem* one = itemOf(pages.Pages[0], "Wewn 1");
    const PageItem* two = itemOf(pages.Pages[0], "Wewn 2");
    ASSERT_TRUE(one && two);
    EXPECT_GT(two->y, one->y + 1) << "each inner cell on its own line";
}

// Written in place with nothing changed, a document comes back byte for byte: LibreOffice's
// lists, nested tables and letters, and table rows with a page break before a \cell.
TEST(RtfOtherProgramsTest, UnchangedContentSplicesBackToTheSameBytes)
{
    const std::string tables = fixture("tabele_lo.rtf");
    auto pageBefore = [&](const std::string& text, std::string at) {
        const std::size_t k = tables.find(at, tables.find(text));
        return k == std::string::npos ? std::string("<" + at + " not found>") : std::string(tables).insert(k, "\\page");
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lists", fixture("listy_lo.rtf")},
        {"nested tables", tables},
        {"letters", fixture("znaki_lo.rtf")},
        {"lists numbered from the list table",
         std::regex_replace(fixture("listy_lo.rtf"), std::regex(R"(\{\\listtext[^{}]*\})"), "")},
        {"page break after a cell's text", pageBefore("Zewn\\u281\\'3ftrzna C", "\\cell")},
        {"page break in the last cell", pageBefore("Zewn\\u281\\'3ftrzna D", "\\cell")},
        {"page break in an empty cell", pageBefore("\\cell\\cell\\row", "\\cell\\row")},
        {"page break at a cell's start", pageBefore("Zewn\\u281\\'3ftrzna D", "{\\loch")},
    };
    for (const auto& [what, bytes] : cases)
    {
        const RtfDocument d = RtfDocument::parse(bytes, what, true);
        const rtfmodel::Doc m = rtfmodel::Collect(d);
        EXPECT_EQ(rtfsplice::splice(d.source(), m, rtfsplice::unitsOf(m), rtfsplice::pageOf(m)), bytes) << what;
    }
}
