/*
 * Runs RTF strings through parsing, macro filling, plain text, writing and PDF rendering, and
 * checks that each step keeps the text. The first two tests share one template and take macro
 * values from a callback; results are judged by the library itself, by text pulled out of the PDF,
 * and by unrtf and LibreOffice run as separate programs. Their output differs in spacing and
 * encoding, so it is normalised before the comparison. The remaining tests cover refused input,
 * and small documents whose written form must read back with the same text and write out
 * identically.
 */
#include "PrintTestSupport.h"

#include "core/CodePage.h"
#include "print/PageList.h"
#include "print/RtfDocument.h"
#include "print/RtfRenderer.h"

#include <gtest/gtest.h>

#include <map>

using namespace prn;

namespace {

// A confirmation template as templates are written: macros split by formatting runs,
// an unknown destination and an unknown control word, a tabbed line and a table.
const std::string kTemplate = core::toCp1250(
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\froman\\fcharset238 Times New Roman;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n"
    "\\pard\\qc\\b\\fs32 POTWIERDZENIE WP\\'a3ATY\\b0\\par\r\n"
    "\\pard\\fs22 P\\'b3atnik: @NA{\\b ZW}ISKO() \\par\r\n"
    "Kwota: @KW\\i OTA\\i0 (x) PLN\\par\r\n"
    "\\pard\\tx3000\\tqr\\tx9000 Data:\\tab @DATA|1|\\tab koniec\\par\r\n"
    "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\clbrdrt\\brdrs\\cellx9000"
    "\\pard\\intbl Rodzaj\\cell\\cf2 @RODZAJ()\\cf0\\cell\\row\r\n"
    "\\pard @NIEZNANE() {\\*\\mojecel tajne} \\foo12 koniec\\par\r\n}");

// Lookup callback for fillMacros. The second argument is ignored, so "@KWOTA(x)" and "@DATA|1|"
// get their values whatever stands between the delimiters. An unknown name gives nullopt, which
// leaves the macro in the text and puts its name on the unresolved list.
std::optional<std::string> values(const std::string& name, const std::string&)
{
    static const std::map<std::string, std::string> v = {
        {"NAZWISKO", "Żółć Kowalski"}, {"KWOTA", "1 234,56"}, {"DATA", "2024-05-06"}, {"RODZAJ", "Opłata skarbowa"}};
    auto it = v.find(name);
    if (it == v.end())
        return std::nullopt;
    return it->second;
}

// Turns line feeds, tabs and form feeds into blanks and squeezes runs of blanks to one, so "a\n\t
// b" becomes "a b". A leading blank is kept, also reduced to one.
std::string collapse(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        const char d = (c == '\n' || c == '\t' || c == '\f') ? ' ' : c;
        // The empty check must come before back(), which is undefined on an empty string.
        if (d != ' ' || out.empty() || out.back() != ' ')
            out += d;
    }
    return out;
}

// Text of unrtf's HTML: tags dropped, character entities decoded.
std::string htmlText(const std::string& html)
{
    // A non-breaking space maps to a plain blank so that collapse can merge it with its
    // neighbours. Named entities outside this table are dropped from the result.
    static const std::map<std::string, char32_t> named = {{"oacute", 0xF3}, {"Oacute", 0xD3}, {"nbsp", 0x20},
                                                         {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};
    // Code points are gathered first and encoded afterwards, because numeric entities give code
    // points and not bytes.
    std::u32string out;
    for (std::size_t i = 0; i < html.size();)
    {
        // A tag leaves a blank behind, otherwise the texts of two neighbouring cells would run
        // together. A tag that is never closed ends the input.
        if (html[i] == '<')
        {
            const std::size_t e = html.find('>', i);
            out += U' ';
            i = e == std::string::npos ? html.size() : e + 1;
        }
        else if (html[i] == '&' && html.find(';', i) != std::string::npos)
        {
            const std::size_t e = html.find(';', i);
            const std::string ent = html.substr(i + 1, e - i - 1);
            // Decimal references only: "#380" becomes U+017C, the letter ż.
            if (!ent.empty() && ent[0] == '#')
                out += char32_t(std::stoul(ent.substr(1)));
            else if (named.count(ent))
                out += named.at(ent);
            i = e + 1;
        }
        else
            out += char32_t(static_cast<unsigned char>(html[i++]));
    }
    std::string utf8;
    for (char32_t c : out)
    {
        // UTF-8 in one, two or three bytes, which covers code points up to U+FFFF. U+017C takes
        // the middle branch: 0xC0 | 5 and 0x80 | 0x3C give C5 BC.
        if (c < 0x80)
            utf8 += char(c);
        else if (c < 0x800)
        {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
        else
        {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace

TEST(RtfTest, FilledTemplateRendersToPdfWithTheValues)
{
    PrintTemp tmp;
    RtfDocument doc = RtfDocument::parse(kTemplate, "potw.rtf");
    // Fills the document in place, so everything below sees the replaced text. NAZWISKO is found
    // although a bold group splits it in the template, and KWOTA although italics start inside it.
    const std::vector<std::string> unresolved = doc.fillMacros(values);
    EXPECT_EQ(unresolved, std::vector<std::string>{"NIEZNANE"});
    const std::string plain = doc.plainText();
    // The blank before the line end is the one the template has before \par; filling must not trim
    // it.
    EXPECT_NE(plain.find("Płatnik: Żółć Kowalski \n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("Kwota: 1 234,56 PLN"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("tajne"), std::string::npos);

    const PageList pages = RenderRtf(doc, "Potwierdzenie");
    ASSERT_EQ(pages.Count(), 1);
    const std::string pdf = tmp.file("potw.pdf");
    SavePdf(pages, pdf);
    const std::string text = collapse(pdfText(pdf, false));
    for (const char* expected : {"POTWIERDZENIE WPŁATY", "Płatnik: Żółć Kowalski", "Kwota: 1 234,56 PLN", "Data:",
                                 "2024-05-06", "koniec", "Rodzaj", "Opłata skarbowa", "@NIEZNANE()"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in: " << text;

    // Layout: the title is centred, the right tab puts "koniec" against 9000 twips, the
    // second cell starts at 3000 twips.
    auto item = [&](const std::string& t) -> const PageItem* {
        // The first match wins. "koniec" stands both on the tabbed line and in the last paragraph,
        // so the check of the right tab relies on the tabbed line's item coming first.
        for (const PageItem& it : pages.Pages[0].items)
            if (it.text.find(t) != std::string::npos)
                return &it;
        return nullptr;
    };
    // Twips to millimetres: 1440 / 25.4 = 56.6929 to the inch, so the margin of 1134 twips is 20
    // mm and the text area is 210 - 40 = 170 mm wide.
    const double left = 1134 / 56.6929;
    // The pointers are dereferenced below, so a missing item has to end the test here.
    ASSERT_TRUE(item("POTWIERDZENIE") && item("koniec") && item("Opłata skarbowa"));
    const PageItem* title = item("POTWIERDZENIE");
    // Centred means that the free space left of the title equals the free space right of it, both
    // measured inside the margins.
    EXPECT_NEAR(title->x - left, (210 - 2 * left) - (title->x - left + title->w), 0.5);
    EXPECT_NEAR(item("koniec")->x + item("koniec")->w, left + 9000 / 56.6929, 0.3);
    // The extra 108 twips are the cell padding from \trgaph108: 3108 / 56.6929 is about 54.8 mm
    // from the margin.
    EXPECT_NEAR(item("Opłata skarbowa")->x, left + (3000 + 108) / 56.6929, 0.3);
    EXPECT_TRUE(item("Płatnik")->font.Name == "Arial");
}

TEST(RtfTest, WrittenDocumentKeepsUnknownWordsAndReadsWithOtherReaders)
{
    PrintTemp tmp;
    RtfDocument doc = RtfDocument::parse(kTemplate, "potw.rtf");
    // A long paragraph: the writer breaks lines, never inside a run's text.
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "słowo" + std::to_string(i) + " ";
    doc.addParagraph(longText + "@NAZWISKO() i dalej " + longText, {RtfNode::control("fs", 20)});
    const std::string written = doc.write();
    EXPECT_NE(written.find("{\\*\\generator Velmora;}"), std::string::npos);
    EXPECT_NE(written.find("{\\*\\mojecel tajne}"), std::string::npos);
    EXPECT_NE(written.find("\\foo12"), std::string::npos);
    // Found only if the macro was written in one piece, although it sits in the middle of a
    // paragraph long enough to be broken.
    EXPECT_NE(written.find("@NAZWISKO()"), std::string::npos);
    // Written again, the generator group stays single.
    const RtfDocument again = RtfDocument::parse(written, "zapis.rtf");
    const std::string twice = again.write();
    EXPECT_EQ(twice, written);
    EXPECT_EQ(again.plainText(), doc.plainText());

    // Filling changes the document, so it works on a copy of the const one.
    RtfDocument filled = again;
    filled.fillMacros(values);
    const std::string path = tmp.file("wypelniony.rtf");
    filled.save(path);

    // unrtf (an independent reader) sees the filled text; its HTML output keeps the
    // Unicode letters (as entities) that its text output cannot show.
    int rc = -1;
    const std::string unrtf = collapse(htmlText(runCommand("unrtf --html '" + path + "' 2>/dev/null", &rc)));
    EXPECT_EQ(rc, 0);
    for (const char* expected : {"Żółć Kowalski", "Kwota: 1 234,56 PLN", "Opłata skarbowa", "słowo29"})
        EXPECT_NE(unrtf.find(expected), std::string::npos) << expected << " in: " << unrtf;

    // LibreOffice converts it to PDF.
    const std::string profile = tmp.file("lo-profile");
    // A profile of its own inside the temporary folder keeps the run apart from the user's
    // settings and from an office already running. The PDF takes the source's base name, hence
    // wypelniony.pdf below.
    runCommand("soffice --headless -env:UserInstallation=file://" + profile + " --convert-to pdf --outdir '" +
                   tmp.file("") + "' '" + path + "' >/dev/null 2>&1",
               &rc);
    const std::string lo = collapse(pdfText(tmp.file("wypelniony.pdf"), false));
    for (const char* expected : {"POTWIERDZENIE WPŁATY", "Płatnik: Żółć Kowalski", "Opłata skarbowa", "koniec"})
        EXPECT_NE(lo.find(expected), std::string::npos) << expected << " in: " << lo;
}

TEST(RtfTest, MalformedDocumentsEndInAPolishErrorNamingTheFile)
{
    // Each input comes with a fragment its message must contain, so the reason is checked and not
    // just the refusal. A parameter of eleven digits is too long, while one of ten is read and
    // then found out of range. The 100000 open braces are never closed either, so the nesting
    // limit must act before the end of input is noticed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "to nie jest dokument RTF"},
        {"Zwykły tekst", "to nie jest dokument RTF"},
        {"{\\rtf1\\ansi {\\b pogrubiony} bez końca", "ucięty"},
        {"{\\rtf1 tekst}} }", "niezrównoważone"},
        {"{\\rtf1 \\fs99999999999 x}", "za długi"},
        {"{\\rtf1 \\fs9999999999 x}", "poza zakresem"},
        {"{\\rtf1 \\'4", "ucięty"},
        {"{\\rtf1 \\'zz}", "kod znaku"},
        {"{\\rtf1 \\bin999999 ab}", "\\bin"},
        {"{\\rtf1 \\" + std::string(40, 'a') + " x}", "zbyt długie"},
        {"{\\rtf1 " + std::string(100000, '{'), "zagnieżdżenie"},
        {"{\\rtf1 x\\", "ucięty"},
    };
    for (const auto& [input, why] : cases)
    {
        try
        {
            RtfDocument::parse(input, "/wzorce/potw.rtf");
            // Records the failure without leaving the loop, so the other cases still run.
            ADD_FAILURE() << "accepted: " << input.substr(0, 60);
        }
        catch (const ERtfError& e)
        {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("Błąd pliku RTF \"/wzorce/potw.rtf\": ", 0), 0u) << m;
            EXPECT_NE(m.find(why), std::string::npos) << m;
        }
    }
    // Unknown destinations, \u with fallbacks and \bin data are read, not refused.
    const RtfDocument ok = RtfDocument::parse(
        "{\\rtf1{\\*\\nieznany {{{x}}}}\\uc1 Za\\u380?\\u243\\'3f\\u322?\\u263?\\bin3 {}\\ koniec}", "ok.rtf");
    EXPECT_EQ(ok.plainText(), "Zażółć koniec");
    EXPECT_THROW(RtfDocument::load("/nie/ma/takiego.rtf"), ERtfError);
}

#include "print/RtfModel.h"

// A macro call that ends inside a group whose text it empties: the group must not read back
// as a destination (the text after it taken for a picture or hidden).
TEST(RtfTest, FilledMacroNeverTurnsTheRestOfItsGroupIntoADestination)
{
    // A word such as \pict or \* opens a destination when it comes first in its group. Here the
    // macro text stands before it, and once that is removed {@X()\pict ab} would shrink to {\pict
    // ab} and lose "ab".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\\rtf1 @X(r{)\\pict ab}\\par}", "wartość"},   // found by the fuzz target
        {"{\\rtf1 {@X()\\pict ab}\\par}", ""},
        {"{\\rtf1 {@X()\\*\\foo ab}\\par}", ""},
    };
    for (const auto& [input, value] : cases)
    {
        RtfDocument doc = RtfDocument::parse(input, "makro.rtf");
        // Answers every macro with the case's value. The init-capture is needed because C++17 does
        // not let a lambda capture a structured binding directly.
        doc.fillMacros([v = value](const std::string&, const std::string&) { return std::optional<std::string>(v); });
        EXPECT_EQ(doc.plainText(), value + "ab\n") << input;
        const std::string written = doc.write();
        const RtfDocument back = RtfDocument::parse(written, "zapis.rtf");
        EXPECT_EQ(back.plainText(), doc.plainText()) << written;
        EXPECT_EQ(back.write(), written);
        EXPECT_TRUE(rtfmodel::Collect(back).pictures.empty()) << written;
    }
}

// Under \uc0 a letter written as \uN has no fallback after it: a blank or digit that follows
// must not be taken as the word's delimiter or parameter.
TEST(RtfTest, LettersWithoutFallbackKeepTheBlankOrDigitAfterThem)
{
    for (const std::string input : {"{\\rtf\\uc0\xff }", "{\\rtf1\\uc0 \\u380 2\\u380  x\\u380 y}"})
    {
        const RtfDocument doc = RtfDocument::parse(input, "uc0.rtf");
        const std::string written = doc.write();
        const RtfDocument back = RtfDocument::parse(written, "zapis.rtf");
        EXPECT_EQ(back.plainText(), doc.plainText()) << written;
        EXPECT_EQ(back.write(), written);
    }
}
