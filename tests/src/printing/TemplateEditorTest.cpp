// The template editor as an operator uses it: a template opened, typed into and saved gives
// back its own bytes with only the typing added; headers and footers are shown and edited;
// the tool bar shows the formatting at the cursor from the moment a document is open, and
// its buttons and lists change what is saved.
#include "PrintingFixture.h"
#include "core/Files.h"
#include "print/PreviewForm.h"
#include "print/RichEditor.h"
#include "print/RtfDocument.h"
#include "print/RtfModel.h"
#include "print/RtfRenderer.h"
#include "printing/TPrintWPTools.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Menu.h"
#include "ui/UserInput.h"

#include <regex>
#include <sstream>

using namespace prn;

namespace {

std::string source(const std::string& relative)
{
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

const std::string kOplata = "resources/OPLATA.RTF";
const std::string kZwrot = "resources/ZWROT.RTF";
// A template with all the formatting the printed documents use: styles, line spacing, keep
// with next, a DATE field, strike, super- and subscript, highlight, half points, tab leaders,
// a framed and shaded paragraph kept together, a table with cell shading, a picture, a page
// break, headers for the first and the other pages and a footer with page numbers.
const std::string kFull = "tests/src/printing/data/wzorzec_pelny.rtf";
// A document LibreOffice wrote.
const std::string kLibre = "tests/platform/print/data/naglowki_lo.rtf";

struct TemplateEditor : PrintingFixture {
    // The file copied to the temporary folder and opened from the menu, as an operator does.
    std::string open(TPrintWPTools& w, const std::string& relative)
    {
        const std::string file = tmp.file(core::ExtractFileName(relative));
        core::writeFileBytes(file, core::readFileBytes(source(relative)));
        hook.AnswerPath(file);
        w.Find<ui::MenuItem>("FileOpen")->Click();
        EXPECT_EQ(w.m_MainED->LastFileName, file);
        return file;
    }
    // The cursor before the first `text` from the document's start (case sensitive).
    static void before(TPrintWPTools& w, const std::string& text)
    {
        ui::SendKey(*w.m_MainED, ui::VK_HOME, ui::ssCtrl);
        FindOptions o;
        o.MatchCase = true;
        ASSERT_TRUE(w.m_MainED->Find(text, o)) << text;
        ui::SendKey(*w.m_MainED, ui::VK_LEFT);
    }
    void save(TPrintWPTools& w) { w.Find<ui::MenuItem>("FileSave")->Click(); }
};

// The original with `added` put in before the first `at` after `after`.
std::string inserted(const std::string& original, const std::string& after, const std::string& at,
                     const std::string& added)
{
    const std::size_t from = original.find(after);
    const std::size_t pos = from == std::string::npos ? from : original.find(at, from);
    if (pos == std::string::npos)
        return "<" + at + " not found>";
    return original.substr(0, pos) + added + original.substr(pos);
}

// True when `saved` is `original` with one "X" put in.
bool onlyAnXAdded(const std::string& saved, const std::string& original)
{
    std::size_t i = 0;
    while (i < saved.size() && i < original.size() && saved[i] == original[i])
        ++i;
    return saved.size() == original.size() + 1 && saved[i] == 'X' && saved.compare(i + 1, std::string::npos, original, i) == 0;
}

TEST_F(TemplateEditor, TypingIntoATemplateChangesOnlyWhatWasTyped)
{
    struct Case {
        std::string file;
        std::string cursorBefore;   // as shown
        std::string typed;
        std::string after, at;      // in the file: the typing goes before `at`, the first after `after`
        std::string written;
    };
    const std::vector<Case> cases = {
        {kOplata, "@KWOTA()", "PLN ", "Kwota op", "@KWOTA()", "PLN "},
        // an empty line keeps its own size: the text goes in before its \par
        {kOplata, "Płatnik", "", "@DATAOP()", "\\par\r\n\\pard\\ql\\f0\\fs20 P", ""},
        {kZwrot, "Wnioskodawca", "Pan ", "@DATAOP()", "Wnioskodawca", "Pan "},
        {kFull, "Potwierdzenie nr", "Druk: ", "{\\header", "Potwierdzenie nr", "Druk: "},
        {kFull, "Strona", "Kartka, ", "{\\footer", "Strona", "Kartka, "},
        {kFull, ". Niniejszym", " roku", "DATE", ". Niniejszym", " roku"},
        {kFull, "łędem", "ą", "\\strike", "\\'b3\\'eadem", "\\'b9"},
        {kFull, "@RODZAJ()", "Rodzaj: ", "Rodzaj}", "@RODZAJ()", "Rodzaj: "},
        // typed with the look of the text before it, so before the group that changes the font
        {kFull, "Operator", "Wystawił: ", "Druga strona", "{\\f2", "Wystawi\\'b3: "},
        {kLibre, "Trzecia strona", "To jest ", "Druga strona", "Trzecia strona", "To jest "},
    };
    for (const Case& c : cases)
    {
        TPrintWPTools w;
        const std::string file = open(w, c.file);
        const std::string original = core::readFileBytes(file);
        before(w, c.cursorBefore);
        if (c.typed.empty())
        {
            // the empty line above "Płatnik"
            ui::SendKey(*w.m_MainED, ui::VK_UP);
            ui::TypeText(*w.m_MainED, "Uwaga: zażółć");
        }
        else
            ui::TypeText(*w.m_MainED, c.typed);
        save(w);
        const std::string expected = c.typed.empty()
                                         ? inserted(original, c.after, c.at, "Uwaga: za\\'bf\\'f3\\'b3\\'e6")
                                         : inserted(original, c.after, c.at, c.written);
        EXPECT_EQ(core::readFileBytes(file), expected) << c.file << " / " << c.cursorBefore;
    }
}

TEST_F(TemplateEditor, WhatTheEditorDoesNotShowSurvivesReformatting)
{
    TPrintWPTools w;
    const std::string file = open(w, kFull);
    const std::string original = core::readFileBytes(file);
    // the letter's body (style 2, justified, line spacing 1.5) centred; in the list line a
    // struck word made bold
    before(w, "Miasto, dnia");
    w.Find<ui::SpeedButton>("tbCenter")->Click();
    FindOptions o;
    ASSERT_TRUE(w.m_MainED->Find("błędem", o));
    w.Find<ui::SpeedButton>("tbBold")->Click();
    save(w);
    const std::string saved = core::readFileBytes(file);

    const rtfmodel::Doc d = rtfmodel::Collect(RtfDocument::parse(saved, file));
    const rtfmodel::Para& body = d.blocks.at(1).para;
    EXPECT_EQ(body.fmt.align, 'c');
    EXPECT_EQ(body.fmt.style, 2);
    EXPECT_EQ(body.fmt.extra, "\\sl360\\slmult1") << "the line spacing stays";
    const rtfmodel::Para& list = d.blocks.at(2).para;
    const auto struck = std::find_if(list.runs.begin(), list.runs.end(),
                                     [](const rtfmodel::Run& r) { return r.text == "błędem"; });
    ASSERT_NE(struck, list.runs.end());
    EXPECT_TRUE(struck->fmt.bold);
    EXPECT_TRUE(struck->fmt.strike) << "the strike stays";
    // every other line of the file as it was: the style sheet, the information, the
    // headers, the DATE field's instruction, the bookmark, the table, the picture
    std::istringstream lines(original);
    std::string line;
    int kept = 0;
    while (std::getline(lines, line))
        if (line.find("Miasto, dnia") == std::string::npos && line.find("b\\'b3\\'eadem") == std::string::npos)
        {
            EXPECT_NE(saved.find(line), std::string::npos) << line;
            ++kept;
        }
    EXPECT_GT(kept, 20);
}

TEST_F(TemplateEditor, HeadersAndFootersAreShownAroundTheBody)
{
    TPrintWPTools w;
    open(w, kFull);
    const std::string shown = w.m_MainED->PlainText();
    const std::size_t first = shown.find("URZĄD MIASTA – Wydział Finansowy"), other = shown.find("Potwierdzenie nr"),
                      body = shown.find("POTWIERDZENIE WNIESIENIA"), last = shown.find("Druga strona"),
                      footer = shown.find("Strona ");
    ASSERT_NE(footer, std::string::npos) << shown;
    EXPECT_TRUE(first < other && other < body && body < last && last < footer) << shown;
    // the cursor starts in the body, not in a header
    EXPECT_EQ(w.cbFontSize->Caption(), "14");
    const char* dir = std::getenv("VELMORA_TEST_TMP");
    w.RenderToPng(std::string(dir ? dir : "/tmp") + "/TPrintWPTools_naglowki.png");
}

// The tool bar shows the formatting at the cursor as soon as a document is open, and
// follows the cursor; leaving the size box unchanged changes nothing.
TEST_F(TemplateEditor, TheToolBarFollowsTheCursorFromTheFirstMoment)
{
    TPrintWPTools w;
    auto* style = w.Find<ui::ComboBox>("cbStyle");
    auto state = [&] {
        std::string s = w.cbFontName->Caption() + " " + w.cbFontSize->Caption() + " " + style->Caption();
        for (const char* b : {"tbBold", "tbItalic", "tbUnderline", "tbLeft", "tbCenter", "tbRight", "tbJustify"})
            if (w.Find<ui::SpeedButton>(b)->Down())
                s += std::string(" ") + b;
        return s;
    };
    const std::string file = open(w, kOplata);
    EXPECT_EQ(state(), "Arial 10  tbRight");
    open(w, kFull);
    EXPECT_EQ(state(), "Arial 14 Nagłówek 1 tbBold tbCenter");
    FindOptions o;
    ASSERT_TRUE(w.m_MainED->Find("kwocie", o));
    EXPECT_EQ(state(), "Times New Roman 11 Treść pisma tbJustify");
    ASSERT_TRUE(w.m_MainED->Find("@SLOWKWO()", o));
    EXPECT_EQ(state(), "Times New Roman 11 Treść pisma tbItalic tbJustify");
    ASSERT_TRUE(w.m_MainED->Find("zaznaczone", o));
    EXPECT_EQ(w.cbBkColor->Caption(), "Żółty");
    EXPECT_EQ(w.Find<ui::ComboBox>("cbParColor")->Caption(), "Brak tła");

    // the 10 pt confirmation again: leaving the size box as it shows keeps the size typed
    TPrintWPTools again;
    open(again, kOplata);
    const std::string original = core::readFileBytes(file);
    before(again, "@KWOTA()");
    again.cbFontSize->OnExit(again.cbFontSize);
    ui::TypeText(*again.m_MainED, "PLN ");
    save(again);
    EXPECT_EQ(core::readFileBytes(file), inserted(original, "Kwota op", "@KWOTA()", "PLN "));
}

TEST_F(TemplateEditor, CharacterAndParagraphButtonsChangeWhatIsSaved)
{
    struct Case {
        const char* button;
        std::function<bool(const rtfmodel::Run&, const rtfmodel::ParFmt&)> shows;
    };
    using R = const rtfmodel::Run&;
    using P = const rtfmodel::ParFmt&;
    const std::vector<Case> cases = {
        {"tbBold", [](R r, P) { return r.fmt.bold; }},
        {"tbItalic", [](R r, P) { return r.fmt.italic; }},
        {"tbUnderline", [](R r, P) { return r.fmt.underline; }},
        {"tbCenter", [](R, P p) { return p.align == 'c'; }},
        {"tbRight", [](R, P p) { return p.align == 'r'; }},
        {"tbJustify", [](R, P p) { return p.align == 'j'; }},
    };
    for (const Case& c : cases)
    {
        TPrintWPTools w;
        const std::string file = open(w, kZwrot);
        FindOptions o;
        ASSERT_TRUE(w.m_MainED->Find("Uzasadnienie", o));
        auto* button = w.Find<ui::SpeedButton>(c.button);
        button->Click();
        EXPECT_TRUE(button->Down()) << c.button;
        save(w);
        const rtfmodel::Doc d = rtfmodel::Collect(RtfDocument::load(file));
        for (const rtfmodel::Block& b : d.blocks)
            for (const rtfmodel::Run& r : b.para.runs)
            {
                if (r.text.find("Uzasadnienie") != std::string::npos)
                {
                    EXPECT_TRUE(c.shows(r, b.para.fmt)) << c.button;
                }
                if (r.text.find("Numer dokumentu") != std::string::npos)
                {
                    EXPECT_FALSE(c.shows(r, b.para.fmt)) << c.button << ": the paragraph before";
                }
            }
    }
    // pressed again, bold goes
    TPrintWPTools w;
    const std::string file = open(w, kZwrot);
    const std::string original = core::readFileBytes(file);
    FindOptions o;
    ASSERT_TRUE(w.m_MainED->Find("Uzasadnienie", o));
    w.Find<ui::SpeedButton>("tbBold")->Click();
    w.Find<ui::SpeedButton>("tbBold")->Click();
    EXPECT_FALSE(w.Find<ui::SpeedButton>("tbBold")->Down());
    save(w);
    EXPECT_EQ(core::readFileBytes(file), original);
}

TEST_F(TemplateEditor, StylesListsLevelsColourProtectionAndKeepTogether)
{
    TPrintWPTools w;
    const std::string file = open(w, kFull);
    auto click = [&](const char* name) { w.Find<ui::SpeedButton>(name)->Click(); };
    auto* style = w.Find<ui::ComboBox>("cbStyle");
    EXPECT_EQ(style->Items(), (std::vector<std::string>{"Normal", "Nagłówek 1", "Treść pisma"}));
    // "Razem do zapłaty" gets the letter's style, a numbered item, one level in, a grey
    // ground, protection and its lines kept together
    before(w, "Razem do zap");
    style->SetItemIndex(2);
    style->OnChange(style);
    click("tbNumbers");
    EXPECT_TRUE(w.Find<ui::SpeedButton>("tbNumbers")->Down());
    click("tbNextLevel");
    auto* ground = w.Find<ui::ComboBox>("cbParColor");
    ground->SetItemIndex(9);   // "Srebrny"
    ground->OnChange(ground);
    click("tbKeep");
    click("tbProtect");
    EXPECT_TRUE(w.Find<ui::SpeedButton>("tbProtect")->Down());
    // protected: typing, deleting and pasting change nothing
    const std::string shown = w.m_MainED->PlainText();
    ui::TypeText(*w.m_MainED, "x");
    ui::SendKey(*w.m_MainED, ui::VK_DELETE);
    w.m_MainED->InsertText("y");
    EXPECT_EQ(w.m_MainED->PlainText(), shown);
    // normal: the bold heading loses its bold
    before(w, "POTWIERDZENIE");
    w.m_MainED->SelectAll();
    click("tbNormal");
    save(w);

    const rtfmodel::Doc d = rtfmodel::Collect(RtfDocument::load(file));
    const rtfmodel::Para* total = nullptr;
    for (const rtfmodel::Block& b : d.blocks)
        if (!b.para.runs.empty() && b.para.runs.back().text.find("@RAZEM()") != std::string::npos)
            total = &b.para;
    ASSERT_TRUE(total);
    EXPECT_EQ(total->fmt.style, 2);
    EXPECT_EQ(total->fmt.align, 'j') << "the style's alignment";
    EXPECT_EQ(total->fmt.extra, "\\sl360\\slmult1") << "and its line spacing";
    std::string text;
    for (const rtfmodel::Run& r : total->runs)
        text += r.tab ? "\t" : r.text;
    EXPECT_EQ(text, "1.\tRazem do zapłaty:\t@RAZEM() zł");
    EXPECT_EQ(total->fmt.li, 360 + 360);
    EXPECT_EQ(d.colors.at(std::size_t(total->fmt.shading)), ui::RGB(192, 192, 192));
    EXPECT_TRUE(total->fmt.keep);
    EXPECT_TRUE(std::all_of(total->runs.begin(), total->runs.end(), [](const rtfmodel::Run& r) { return r.fmt.protect; }));
    EXPECT_FALSE(d.blocks.at(0).para.runs.at(0).fmt.bold);

    // the list button again takes the number away; protection comes off
    TPrintWPTools again;
    again.loadFile(file);
    before(again, "Razem do zap");
    again.Find<ui::SpeedButton>("tbProtect")->Click();
    again.Find<ui::SpeedButton>("tbNumbers")->Click();
    EXPECT_NE(again.m_MainED->PlainText().find("\nRazem do zapłaty"), std::string::npos);
}

TEST_F(TemplateEditor, AParagraphKeptTogetherGoesToTheNextPageWhole)
{
    // nine lines, then a paragraph of eight lines where about one more fits on the page
    std::string rtf = "{\\rtf1\\ansi\\paperw11906\\paperh4000\\margt500\\margb500\\margl1134\\margr1134 ";
    for (int i = 0; i < 9; ++i)
        rtf += "\\pard\\fs24 Linia " + std::to_string(i) + "\\par ";
    std::string lines;
    for (int i = 0; i < 8; ++i)
        lines += "Wiersz " + std::to_string(i) + (i < 7 ? "\\line " : "");
    const PageList apart = RenderRtf(RtfDocument::parse(rtf + "\\pard\\fs24 " + lines + "\\par}", "a.rtf"));
    const PageList together = RenderRtf(RtfDocument::parse(rtf + "\\pard\\keep\\fs24 " + lines + "\\par}", "b.rtf"));
    ASSERT_GE(apart.Count(), 2);
    EXPECT_NE(apart.PageText(0).find("Wiersz 0"), std::string::npos);
    ASSERT_GE(together.Count(), 2);
    EXPECT_EQ(together.PageText(0).find("Wiersz"), std::string::npos) << together.PageText(0);
    EXPECT_NE(together.PageText(1).find("Wiersz 0"), std::string::npos);
    EXPECT_NE(together.PageText(1).find("Wiersz 7"), std::string::npos);
}

TEST_F(TemplateEditor, ThePreviewOpensAtThreeQuartersAndThePrintIconSavesOnlyInTheReducedEdition)
{
    TPrintWPTools w;
    open(w, kOplata);
    int zoom = 0;
    hook.Answer([&](ui::Form& f) {
        zoom = dynamic_cast<PreviewForm&>(f).Zoom();
        f.SetModalResult(ui::mrCancel);
    });
    w.Find<ui::SpeedButton>("bbPrintPrev")->Click();
    EXPECT_EQ(zoom, 75);

    for (const bool reduced : {false, true})
    {
        TPrintWPTools::setPrintIconSaves(reduced);
        TPrintWPTools p;
        p.loadFile(source(kOplata));
        const std::string target = tmp.file(reduced ? "ograniczona.rtf" : "pelna.rtf");
        p.setTargetFile(target);
        hook.AnswerResult(ui::mrCancel);   // the print dialog
        p.Find<ui::SpeedButton>("tbPrint")->Click();
        EXPECT_EQ(p.isSaved(), reduced);
        EXPECT_EQ(core::FileExists(target), reduced);
        if (reduced)
        {
            EXPECT_EQ(core::readFileBytes(target), core::readFileBytes(source(kOplata)));
        }
    }
    TPrintWPTools::setPrintIconSaves(false);
}

}  // namespace

// Documents LibreOffice wrote (tests/platform/print/data/make_lo_rtf.sh), typed into at
// their end and saved, come back with only the typing added: lists, nested tables, other
// code pages, and table rows with a page break before a \cell (as a break typed in a cell
// is written).
TEST_F(TemplateEditor, DocumentsOfOtherProgramsGetOnlyTheTypingAdded)
{
    const std::string tables = core::readFileBytes(source("tests/platform/print/data/tabele_lo.rtf"));
    auto pageBefore = [&](const std::string& text, const std::string& at) {
        const std::size_t k = tables.find(at, tables.find(text));
        return k == std::string::npos ? std::string("<" + at + " not found>") : std::string(tables).insert(k, "\\page");
    };
    std::vector<std::pair<std::string, std::string>> cases = {
        {"listy_lo.rtf", core::readFileBytes(source("tests/platform/print/data/listy_lo.rtf"))},
        {"tabele_lo.rtf", tables},
        {"znaki_lo.rtf", core::readFileBytes(source("tests/platform/print/data/znaki_lo.rtf"))},
        {"po_tekscie.rtf", pageBefore("Zewn\\u281\\'3ftrzna C", "\\cell")},
        {"ostatnia.rtf", pageBefore("Zewn\\u281\\'3ftrzna D", "\\cell")},
        {"pusta.rtf", pageBefore("\\cell\\cell\\row", "\\cell\\row")},
        // numbered from the list table alone
        {"listy_bez_znakow.rtf",
         std::regex_replace(core::readFileBytes(source("tests/platform/print/data/listy_lo.rtf")),
                            std::regex(R"(\{\\listtext[^{}]*\})"), "")},
    };
    for (const auto& [name, bytes] : cases)
    {
        TPrintWPTools w;
        const std::string file = tmp.file(name);
        core::writeFileBytes(file, bytes);
        hook.AnswerPath(file);
        w.Find<ui::MenuItem>("FileOpen")->Click();
        if (name.find("_lo") != std::string::npos)
        {
            const char* dir = std::getenv("VELMORA_TEST_TMP");
            w.RenderToPng(std::string(dir ? dir : "/tmp") + "/TPrintWPTools_" + core::ChangeFileExt(name, ".png"));
        }
        ui::SendKey(*w.m_MainED, ui::VK_END, ui::ssCtrl);
        ui::TypeText(*w.m_MainED, "X");
        save(w);
        EXPECT_TRUE(onlyAnXAdded(core::readFileBytes(file), bytes)) << name;
        ui::SendKey(*w.m_MainED, ui::VK_BACK);
        save(w);
        EXPECT_EQ(core::readFileBytes(file), bytes) << name << ", taken back";
    }
}

// A page break in a table's cell, before the cell's \cell, after its text or before it, in
// either cell: typing in the row changes only what was typed.
TEST_F(TemplateEditor, APageBreakInACellStaysAsItWasWhenTheRowIsTypedInto)
{
    const std::string full = core::readFileBytes(source(kFull));
    struct Case {
        std::string at;        // the break goes after it, or before it followed by a blank
        bool after;
        std::string typedBefore;
    };
    const std::vector<Case> cases = {
        {"{\\b Rodzaj}", true, "@RODZAJ()"}, {"{\\b Rodzaj}", true, "Rodzaj"}, {"@RODZAJ()", true, "Rodzaj"},
        {"@RODZAJ()", true, "@RODZAJ()"},    {"@INFO()", true, "Dokument"},    {"@NRDOK()", true, "Uwagi"},
        {"{\\b Rodzaj}", false, "@RODZAJ()"}, {"@RODZAJ()", false, "@RODZAJ()"}, {"@INFO()", false, "Uwagi"},
    };
    for (const Case& c : cases)
    {
        std::string bytes = full;
        bytes.insert(bytes.find(c.at) + (c.after ? c.at.size() : 0), c.after ? "\\page" : "\\page ");
        TPrintWPTools w;
        const std::string file = tmp.file("strona.rtf");
        core::writeFileBytes(file, bytes);
        hook.AnswerPath(file);
        w.Find<ui::MenuItem>("FileOpen")->Click();
        before(w, c.typedBefore);
        ui::TypeText(*w.m_MainED, "X");
        save(w);
        EXPECT_TRUE(onlyAnXAdded(core::readFileBytes(file), bytes)) << c.at << " / " << c.typedBefore;
        // typed and taken back: the bytes read
        ui::SendKey(*w.m_MainED, ui::VK_BACK);
        save(w);
        EXPECT_EQ(core::readFileBytes(file), bytes) << c.at << " / " << c.typedBefore << ", taken back";
    }
}

// A Polish letter typed into a Windows-1252 document is written so that it reads back as
// typed (not as the Windows-1252 letter of its Windows-1250 byte), in place.
TEST_F(TemplateEditor, ALetterTypedIntoAnotherCodePageReadsBackAsTyped)
{
    std::string bytes = core::readFileBytes(source("tests/platform/print/data/znaki_lo.rtf"));
    bytes.insert(bytes.find("\\ansi") + 5, "\\ansicpg1252");
    TPrintWPTools w;
    const std::string file = tmp.file("zachodni.rtf");
    core::writeFileBytes(file, bytes);
    hook.AnswerPath(file);
    w.Find<ui::MenuItem>("FileOpen")->Click();
    before(w, "Quoted");
    ui::TypeText(*w.m_MainED, "łż");
    save(w);
    const std::string saved = core::readFileBytes(file);
    EXPECT_NE(RtfDocument::parse(saved, file).plainText().find("‘łżQuoted’ and"), std::string::npos);
    EXPECT_LT(saved.size(), bytes.size() + 40) << "written in place";
}
