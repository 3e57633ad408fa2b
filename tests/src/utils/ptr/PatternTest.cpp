// The template engine: macro calls in every spelling, "#" lines, line breaks per format,
// unknown macros, RTF markup inside a name, the print target per format and the two-pass
// mode with the macro editor.
#include "utils/ptr/ContParser.h"
#include "utils/ptr/Pattern.h"
#include "utils/ptr/TEditMacrosWin.h"
#include "utils/ptr/TfrmMacroEdit.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "manager/Manager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/ModalHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

using namespace ptr;

namespace {

// Drives the template engine from single lines up to whole files. The fixture registers small
// macro functions whose results show which one ran and with what argument, then expands text
// through expandLine or runs a template written to disk through process, processEx or
// processTwoPass. A recording output takes the place of printing, a handler collects reported
// errors, and ModalHook answers the windows that would otherwise wait for a user. The output and
// the handler are set globally, so TearDown has to detach them before the fixture goes away.
std::string gKwota = "12,50";

std::string kwota(std::string) { return gKwota; }
// The brackets differ from those of nawias and the argument is passed on untouched, so a result
// shows both the macro chosen and the exact argument, blanks included.
std::string nazwa(std::string arg) { return "<" + arg + ">"; }
std::string nawias(std::string arg) { return "[" + arg + "]"; }
std::string dwieLinie(std::string) { return "a\nb"; }
std::string zCr(std::string) { return "a\r\nb"; }
// The engine handles core::Exception itself but lets other types through, hence one function for
// each kind.
std::string zly(std::string) { throw core::Exception("brak danych"); }
std::string obcy(std::string) { throw std::runtime_error("obcy"); }

// What the engine handed to the print subsystem.
struct RecordingOutput : PatternOutput {
    std::string op;
    core::StringList lines;
    // No tested call passes -1, so a later 0 proves that the edit call really delivered its mode.
    int mode = -1;
    int printPatternLines(const core::StringList& l, const Pattern&, prn::PrinterSetup*) override
    {
        op = "print";
        lines = l;
        return 1;
    }
    int previewPatternLines(const core::StringList& l, const Pattern&, prn::PrinterSetup*) override
    {
        op = "preview";
        lines = l;
        return 1;
    }
    int editPatternLines(const core::StringList& l, const Pattern&, int m, prn::PrinterSetup*) override
    {
        op = "edit";
        lines = l;
        mode = m;
        return 1;
    }
};

class PatternTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* root = std::getenv("VELMORA_TEST_TMP");
        dir_ = std::filesystem::path(root && *root ? root : std::filesystem::temp_directory_path().string()) /
               ("ptr_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // Only the address of out_ is handed over, so the registration must not outlive the
        // fixture.
        setPatternOutput(&out_);
        mng::Manager::getInstance().setErrorDialog(
            [this](const mng::VKException::Info&, const std::string* title, const std::string*) {
                // An error that arrives without a title is stored as "(handled)", so the size of
                // reported_ counts every call of the handler.
                reported_.push_back(title ? *title : std::string("(handled)"));
            });
        // The variable is global and one test changes it; without this reset the result would
        // depend on the order of the tests.
        gKwota = "12,50";
        p_.addMacro("@KWOTA", kwota, "Kwota opłaty");
        p_.addMacro("@Nazwa", nazwa, "Nazwa płatnika");
        p_.addMacro("@A", nawias, "Nawias");
        p_.addMacro("@DATA", nawias, "Data");
        p_.addMacro("@żółw", nazwa, "Zwierzę");
        p_.addMacro("@DWIE", dwieLinie, "Dwie linie");
        p_.addMacro("@ZCR", zCr, "Z CR");
    }
    void TearDown() override
    {
        // Both registrations lead back into this fixture, one through out_ and one through the
        // captured this, so they are withdrawn while it still exists.
        setPatternOutput(nullptr);
        mng::Manager::getInstance().setErrorDialog({});
        std::filesystem::remove_all(dir_);
    }
    // Written in Windows-1250, lines ended by CR LF.
    std::string write(const std::string& name, const std::string& utf8)
    {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps the CR LF pairs exactly as given on any platform.
        std::ofstream(path, std::ios::binary) << core::toCp1250(utf8);
        return path;
    }
    std::string line(const std::string& text, int format = fmtRTF)
    {
        // The whole result is kept, so that a test can check the resolved flag and the messages
        // after comparing the value.
        last_ = p_.expandLine(text, format, nullptr);
        return last_.value;
    }

    std::filesystem::path dir_;
    RecordingOutput out_;
    Pattern p_;
    ParseRes last_;
    std::vector<std::string> reported_;
};

} // namespace

TEST_F(PatternTest, CallsInEverySpelling)
{
    // An argument ends at the first ")": in "@A(@B(x))" it is "@B(x", and the second ")" is copied
    // after the result. With no ")" at all the macro runs on an empty argument and just the "@" is
    // used up, so "@A(x" gives "[]" followed by "A(x". An "@" that starts no call is dropped while
    // the blanks around it stay, which leaves two blanks in "10  5 zł".
    const std::pair<const char*, const char*> cases[] = {
        {"Kwota: @KWOTA() zł", "Kwota: 12,50 zł"},
        {"Kwota: @kwota() zł", "Kwota: 12,50 zł"},
        {"Kwota: @ KWOTA () zł", "Kwota: 12,50 zł"},
        {"Kwota: @%KWOTA() zł", "Kwota: 12,50 zł"},
        {"@NAZWA|abc|", "<abc>"},
        {"@nazwa( a b )", "< a b >"},
        {"@ŻÓŁW(x)", "<x>"},
        {"@A(@B(x))", "[@B(x])"},
        {"@A(x", "[]A(x"},
        {"10 @ 5 zł", "10  5 zł"},
        {"bez makr, (nawiasy) | kreski", "bez makr, (nawiasy) | kreski"},
        {"@KWOTA()@NAZWA(1)", "12,50<1>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(line(text), expected) << text;
        EXPECT_TRUE(last_.resolved) << text;
        EXPECT_EQ(last_.messages, "") << text;
    }
    // Even the unclosed call and the lone "@" count as normal text and reach no error handler.
    EXPECT_TRUE(reported_.empty());
}

TEST_F(PatternTest, MacroNameSplitByRtfMarkup)
{
    // Markup between the letters is skipped when the name is read, and everything from "@" to the
    // closing "|" gives way to the value. The braces inside that stretch go with it, so just the
    // opening "{\b " is left in front.
    EXPECT_EQ(line("{\\b @NA}{\\rtlch\\fcs1 \\af0 \\insrsid123 ZWA}|x|"), "{\\b <x>");
    EXPECT_EQ(line("@KW{\\*\\bkmkstart k}OTA()"), "12,50");
    EXPECT_EQ(line("@\\'afó\\u322?w(1)"), "<1>"); // Ż as an escape, ł as a Unicode character
    EXPECT_TRUE(last_.resolved);
}

TEST_F(PatternTest, UnknownAndMalformedCalls)
{
    // The "(" of the second call opens the first one's argument.
    EXPECT_EQ(line("@NAZWA|abc| i @DATA(1)"), "NIEZNANA FUNKCJA");
    EXPECT_FALSE(last_.resolved);
    // A "(" anywhere later in the line wins over the "|" spelling: the name runs from the first
    // "@" to that "(" and is reported in capitals.
    EXPECT_EQ(last_.messages, "Nieznane makro: @NAZWA|ABC| I @DATA\r\n");

    EXPECT_EQ(line("@DATAOP(1)"), "NIEZNANA FUNKCJA"); // no prefix match

    // An unknown call is replaced by the fixed text and expansion goes on behind it, so the last
    // macro still gets its value. The messages gather in order, one line for each call.
    EXPECT_EQ(line("@X() @Y(1) @KWOTA()"), "NIEZNANA FUNKCJA NIEZNANA FUNKCJA 12,50");
    EXPECT_FALSE(last_.resolved);
    EXPECT_EQ(last_.messages, "Nieznane makro: @X\r\nNieznane makro: @Y\r\n");

    // A ")" before the "(": reported, empty argument, the rest copied as text.
    EXPECT_EQ(line("@A x) (y)"), "NIEZNANA FUNKCJAA x) (y)");
    EXPECT_EQ(last_.messages, "Nieznane makro: @A X)\r\n");
    // The unknown names above went into messages alone; the misplaced bracket is the one case here
    // that also reaches the error handler.
    ASSERT_EQ(reported_.size(), 1u);
}

TEST_F(PatternTest, FailingMacroFunctions)
{
    p_.addMacro("@ZLY", zly, "Zły");
    p_.addMacro("@OBCY", obcy, "Obcy");
    // The failed macro leaves an empty value and the call still counts as resolved. The failure
    // shows up through the error handler, not in the messages.
    EXPECT_EQ(line("[@ZLY()]"), "[]");
    EXPECT_TRUE(last_.resolved);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0], "Błąd makra: Błąd przetwarzania makra ");
    // Not a core::Exception, so it passes through expandLine to the caller.
    EXPECT_THROW(line("@OBCY()"), std::runtime_error);
}

TEST_F(PatternTest, LineBreaksOfValuesPerFormat)
{
    // Just the LF is replaced: by {\par} for RTF, DOC and DCP, by CR LF for DOK, and not at all
    // for the other formats. A CR already in the value stays, so "a\r\nb" comes out for DOK as
    // "a\r\r\nb".
    const std::tuple<const char*, int, const char*> cases[] = {
        {"@DWIE()", fmtRTF, "a{\\par}b"}, {"@DWIE()", fmtDOC, "a{\\par}b"}, {"@DWIE()", fmtDCP, "a{\\par}b"},
        {"@DWIE()", fmtDOK, "a\r\nb"},    {"@ZCR()", fmtDOK, "a\r\r\nb"},   {"@DWIE()", fmtOther, "a\nb"},
    };
    for (const auto& [text, format, expected] : cases)
        EXPECT_EQ(line(text, format), expected) << format;
}

TEST_F(PatternTest, ProcessPrintsPreviewsAndEditsTheKeptLines)
{
    p_.fileName = write("OPLATA.RTF", "{\\rtf1\r\n# komentarz @KWOTA()\r\nPłatnik: @NAZWA(Kowalski)\r\n\r\nKwota: "
                                      "@KWOTA() zł}\r\n");
    EXPECT_TRUE(p_.process());
    EXPECT_EQ(out_.op, "print");
    EXPECT_EQ(out_.lines.lines(),
              (std::vector<std::string>{"{\\rtf1", "Płatnik: <Kowalski>", "", "Kwota: 12,50 zł}"}));
    // The loaded template keeps its "#" line: five lines here against the four that were printed.
    // The blank line is in both.
    EXPECT_EQ(p_.templateLines().count(), 5);

    gKwota = "7,00"; // state read at each processing
    EXPECT_TRUE(p_.processEx());
    EXPECT_EQ(out_.op, "preview");
    EXPECT_EQ(out_.lines[3], "Kwota: 7,00 zł}");

    EXPECT_TRUE(p_.processTwoPass());
    // For an RTF template the two-pass call goes straight to the editor of lines. The DCP
    // templates in the tests further down open the macro window first and end in a preview.
    EXPECT_EQ(out_.op, "edit");
    EXPECT_EQ(out_.mode, 0);

    p_.fileName = write("TEKST.dok", "@DWIE()");
    EXPECT_TRUE(p_.process());
    // The format follows from the file's extension. The value stays one list entry with a break
    // inside it; it is not split into two.
    EXPECT_EQ(out_.lines[0], "a\r\nb");
}

TEST_F(PatternTest, UnknownMacroShowsTheBoxAndStillPrints)
{
    p_.fileName = write("ZWROT.RTF", "@BRAK(1) @KWOTA()\r\n@INNE()\r\n");
    // Taken before the run, to show afterwards that looking up unknown names adds nothing to the
    // macro table.
    const auto before = p_.selectMacro().lines();
    ui::ModalHook hook;
    hook.AnswerResult(ui::mrOk);
    // False reports the unknown macros, yet the lines have been handed to print. The names from
    // both lines of the template share a single box.
    EXPECT_FALSE(p_.process());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Błąd wzorca: Błąd nieznanego makra");
    EXPECT_EQ(hook.Shown()[0].text, "Nieznane makro: @BRAK\r\nNieznane makro: @INNE\r\n");
    EXPECT_EQ(out_.op, "print");
    EXPECT_EQ(out_.lines[0], "NIEZNANA FUNKCJA 12,50");
    EXPECT_EQ(p_.selectMacro().lines(), before);
}

TEST_F(PatternTest, RefusedFormatsAndMissingFiles)
{
    for (const char* name : {"WZOR.PDF", "WZOR.TXT"}) {
        p_.fileName = write(name, "@KWOTA()");
        ui::ModalHook hook;
        // Two answers, because process and processTwoPass each show the refusal once. The hook
        // lives inside the loop, so its list starts empty for every format.
        hook.AnswerResult(ui::mrOk);
        hook.AnswerResult(ui::mrOk);
        // A refused format still returns true; what tells it from a finished run is that no lines
        // are kept and the output is never called.
        EXPECT_TRUE(p_.process()) << name;
        EXPECT_TRUE(p_.processTwoPass()) << name;
        ASSERT_EQ(hook.Shown().size(), 2u);
        EXPECT_EQ(hook.Shown()[0].caption, "Błąd wzorca:");
        EXPECT_EQ(hook.Shown()[0].text, "Funkcja niedostępna dla tego formatu ");
        EXPECT_EQ(out_.op, "");
        EXPECT_EQ(p_.lines().count(), 0);
    }

    // Nothing creates this file, so opening it has to fail. Unlike a refused format this ends in
    // an exception.
    p_.fileName = (dir_ / "BRAK.RTF").string();
    try {
        p_.process();
        FAIL() << "no error";
    } catch (const core::Exception& e) {
        EXPECT_STREQ(e.what(), "Błąd wzorca: Błąd podczas otwierania pliku wzorca ");
    }
    EXPECT_EQ(p_.lines().count(), 0);
    EXPECT_EQ(out_.op, "");
}

TEST_F(PatternTest, FormatFromTheFileName)
{
    const PatternOutput plain;
    // After a dot the case of the extension does not matter. A name without a dot is matched in
    // capitals only: "DCP" gives 5, while "dcp" gives the same 6 as an unknown extension.
    const std::pair<const char*, int> cases[] = {
        {"a.doc", 1}, {"C:\\W\\a.Rtf", 2}, {"x.DOK", 3}, {"x.pdf", 4}, {"x.dcp", 5}, {"x.txt", 6},
        {"DCP", 5},   {"dcp", 6},          {"", 6},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(plain.formatOfFile(name), code) << name;
}

TEST_F(PatternTest, RegistrationAndTheChooserList)
{
    // A pattern of its own, as the fixture's macros would show up in the chooser list.
    Pattern p;
    EXPECT_TRUE(p.addMacro("@Zeta", kwota, "Z"));
    EXPECT_TRUE(p.addMacro("@ąb", kwota, "A ogonek"));
    EXPECT_TRUE(p.addMacro("@łk", kwota, "L kreska"));
    // Names are put in capitals before they are compared, so this is @Zeta again.
    EXPECT_FALSE(p.addMacro("@ZETA", nazwa, "druga")); // the first registration stays
    // Windows-1250 byte order: Z (5A) < Ł (A3) < Ą (A5).
    EXPECT_EQ(p.selectMacro().lines(),
              (std::vector<std::string>{"Wybierz szablon procedury do wstawienia w tekst", "@ZETA - Z",
                                        "@ŁK - L kreska", "@ĄB - A ogonek"}));
    // Numbers count the rows of the chooser list. Row 0 is the prompt and row 4 lies past the
    // three macros, so both give an empty text.
    EXPECT_EQ(p.macroInsertText(1), "@ZETA()");
    EXPECT_EQ(p.macroInsertText(3), "@ĄB()");
    EXPECT_EQ(p.macroInsertText(0), "");
    EXPECT_EQ(p.macroInsertText(4), "");
    // The value comes from kwota; had the refused registration replaced it, nazwa would have given
    // "<>".
    EXPECT_EQ(p.expandLine("@zeta()", fmtRTF, nullptr).value, "12,50");

    EXPECT_TRUE(p.removeMacro("@zeta"));
    EXPECT_FALSE(p.removeMacro("@zeta"));

    MacroTable more;
    more["@NOWE"] = {nazwa, "Nowe"};
    more["@ĄB"] = {nazwa, "dubel"};
    more["@ŻYCIE"] = {nazwa, "Po dublu"};
    EXPECT_FALSE(p.addMacros(more)); // stops at the registered name
    // @NOWE came before the clash and stays registered, while @ŻYCIE after it was not reached.
    // With @ŁK, @ĄB and the prompt that makes four rows.
    EXPECT_EQ(p.macroInsertText(1), "@NOWE()");
    EXPECT_EQ(p.selectMacro().count(), 4);
}

TEST_F(PatternTest, CallerResolverIsAskedFirst)
{
    struct Caller : IParser {
        ParseRes resolve(const std::string& name, const std::string& arg) override
        {
            ParseRes r;
            // The name arrives in capitals with its "@". For @NAZWA the flag is false, so the
            // value set below is ignored and the registered macro answers with "<3>".
            r.resolved = name == "@KWOTA" || name == "@TYLKO";
            r.value = "caller:" + arg;
            return r;
        }
    } caller;
    p_.fileName = write("C.RTF", "@KWOTA(1) @TYLKO(2) @NAZWA(3)");
    EXPECT_TRUE(p_.processEx(nullptr, &caller));
    EXPECT_EQ(out_.lines[0], "caller:1 caller:2 <3>");
}

TEST_F(PatternTest, TwoPassShowsEachCallOnceAndPrintsTheEditedValues)
{
    p_.addMacro("@STALA", nazwa, "Stała");
    // Both spellings of @KWOTA with the same argument are one call, whereas @NAZWA(a) and
    // @NAZWA(b) are two. The call with "%" is expanded but not offered for editing, and the
    // unknown macro in the "#" line is not even looked up.
    p_.fileName = write("DECYZJA.DCP", "@KWOTA() i @kwota()\r\n@NAZWA(a) @NAZWA(b) @%STALA(s)\r\n# @UKRYTE()\r\n");
    ui::ModalHook hook;
    std::vector<std::pair<std::string, std::string>> shown;
    hook.Answer([&](ui::Form& f) {
        auto& win = dynamic_cast<TEditMacrosWin&>(f);
        // Titles and values are collected before the edits below change them.
        for (TfrmMacroEdit* fr : win.frames())
            shown.emplace_back(fr->lTitle->Caption(), fr->mValue->Caption());
        // Frame 0 stands for both @KWOTA calls, so the trimmed "99,00" appears twice in the first
        // line. Frame 2 is @NAZWA(b), whose line break becomes {\par} as in any DCP value.
        win.frames()[0]->mValue->SetCaption("  99,00 \n\n");
        win.frames()[2]->mValue->SetCaption("zmieniona\nnazwa");
        win.bbWrite->Click();
    });
    EXPECT_TRUE(p_.processTwoPass());
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"Kwota opłaty", "12,50"}, {"Nazwa płatnika", "<a>"}, {"Nazwa płatnika", "<b>"}}));
    EXPECT_EQ(out_.op, "preview");
    EXPECT_EQ(out_.lines.lines(), (std::vector<std::string>{"99,00 i 99,00", "<a> zmieniona{\\par}nazwa <s>"}));
}

TEST_F(PatternTest, TwoPassCancelKeepsValuesAndReportsUnknownCallsOnce)
{
    p_.fileName = write("D.DCP", "@KWOTA() @BRAK()\r\n");
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) {
        auto& win = dynamic_cast<TEditMacrosWin&>(f);
        // The unknown @BRAK gets no frame.
        EXPECT_EQ(win.frames().size(), 1u);
        win.frames()[0]->mValue->SetCaption("zmiana");
        win.bbCancel->Click();
    });
    // Answers the second window, the box with the unknown macro, which opens after the macro
    // editor has closed.
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(p_.processTwoPass());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[0].caption, "Edycja makr");
    // One line, although the template is gone through twice.
    EXPECT_EQ(hook.Shown()[1].text, "Nieznane makro: @BRAK\r\n");
    EXPECT_EQ(out_.lines[0], "12,50 NIEZNANA FUNKCJA");
}

TEST(MacroEditor, ValuesComeBackTrimmedWithLfBreaks)
{
    TEditMacrosWin win;
    win.addValue("a\nb", "Dwie linie");
    win.addValue("  \r\n jeden \n\n", "Odstępy");
    ASSERT_EQ(win.frames().size(), 2u);
    EXPECT_EQ(win.frames()[1]->Name(), "frmMacroEdit1");
    // Frames are stacked downwards, and the second one starts at 50. Their names are numbered from
    // 0, so it is also frmMacroEdit1.
    EXPECT_EQ(win.frames()[1]->Top(), 50);
    EXPECT_EQ(win.frames()[0]->mValue->Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(win.frames()[1]->lTitle->Caption(), "Odstępy");

    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) { dynamic_cast<TEditMacrosWin&>(f).bbWrite->Click(); });
    // Opens the window modally, so the hook has to be set before; it is true here because bbWrite
    // was clicked.
    EXPECT_TRUE(win.confirmed());
    // Each call hands out the next value in the order of addValue. Blanks and line breaks are
    // trimmed at both ends, while the break inside "a\nb" stays.
    EXPECT_EQ(win.nextValue(), "a\nb");
    EXPECT_EQ(win.nextValue(), "jeden");

    // Runs only when the variable names a directory: it adds a long sample and saves a picture for
    // viewing, with nothing checked.
    if (const char* dir = std::getenv("VELMORA_FORM_SHOTS")) {
        win.addValue("Urząd Gminy Żółkiewka\nul. Łąkowa 5", "Adres płatnika");
        win.RenderToPng(std::string(dir) + "/EditMacrosWin.png");
    }
}

TEST(MacroEditor, NoEditableRecordsOpensEmpty)
{
    ContParser records;
    records.add({"@STALA", "", "x", "Stała", false});
    ui::ModalHook hook;
    hook.Answer([](ui::Form& f) {
        // The window opens even with nothing to edit, and the record keeps its value "x" when it
        // is confirmed.
        EXPECT_TRUE(dynamic_cast<TEditMacrosWin&>(f).frames().empty());
        dynamic_cast<TEditMacrosWin&>(f).bbWrite->Click();
    });
    records.editValues();
    EXPECT_EQ(records.records()[0].value, "x");
}
