/*
 * Exercises the print targets that are picked by format code or file name. Text lines or the
 * shared print buffer are written to a temporary document, which the DCP target opens through the
 * shell and the DOC target hands to a word processor; the OTH target opens or copies files that
 * already exist. The fixture records shell calls and reported errors, and FakeWord stands in for
 * the word processor except in the last test. Global settings, the buffer and the cache variable
 * are shared between tests, so they have to be put back.
 */
#include "PrintingFixture.h"
#include "core/Files.h"
#include "printing/PrinterBase.h"
#include "printing/PrinterDCP.h"
#include "printing/PrinterDOC.h"
#include "printing/PrinterOTH.h"
#include "printing/WordProcessor.h"
#include "ui/PrintPage.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>

using namespace prn;
namespace fs = std::filesystem;

namespace {

TEST(PrinterBase, FormatOfFile)
{
    // An extension is matched in any case and only the last one counts, so "a.doc.bak" gives 6. A
    // bare name is matched in capitals only: "RTF" gives 2 but "rtf" gives 6.
    const std::vector<std::pair<std::string, int>> cases = {
        {"x.rtf", 2}, {"C:\\W\\X.RTF", 2}, {"RTF", 2}, {"rtf", 6}, {"a.pdf", 4}, {"a.doc", 1}, {"DOC", 1},
        {"b.dok", 3}, {"DOK", 3}, {"c.Dcp", 5}, {"PDF", 4}, {"DCP", 5}, {"a.txt", 6}, {"a.doc.bak", 6},
        {"plain", 6}, {"", 6}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(PrinterBase::formatOfFile(name), code) << name;
}

TEST(PrinterBase, TargetsByFormatAndTheirNames)
{
    EXPECT_NE(dynamic_cast<PrinterDOC*>(PrinterBase::createForFormat(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<PrinterDCP*>(PrinterBase::createForFile("a.dcp").get()), nullptr);
    // Codes 0 and 7 lie outside the 1 to 6 that formatOfFile yields here; they get the same target
    // as PDF (4) and unknown files (6).
    for (int code : {0, 4, 6, 7})
        EXPECT_NE(dynamic_cast<PrinterOTH*>(PrinterBase::createForFormat(code).get()), nullptr) << code;
    // Three letters and fourteen digits make 17 characters, which is where the DCP name is split
    // below to check its extension.
    const std::regex stem("[a-z]{3}[0-9]{14}");
    EXPECT_TRUE(std::regex_match(PrinterOTH().newFileName(), stem));
    const std::string dcp = PrinterDCP().newFileName();
    EXPECT_TRUE(std::regex_match(dcp.substr(0, 17), stem));
    EXPECT_EQ(dcp.substr(17), ".DCP");
    EXPECT_EQ(PrinterBase::errorText(42), "Nierozpoznany błąd ");
    EXPECT_EQ(PrinterDOC().errorMessage(4), "Błąd formatu DOC: Błąd podczas tworzenia aplikacji ");
}

using Targets = PrintingFixture;

TEST_F(Targets, UnavailableOperationsSayWhichFormat)
{
    // An operation returns true if it did something. Those that return a path or text are turned
    // into "not empty", so a refusal is false for all of them.
    struct Case {
        std::function<bool()> op;
        std::string box;
    };
    PrinterOTH oth;
    PrinterDCP dcp;
    PrinterDOC doc;
    core::StringList lines;
    lines.add("x");
    const std::string source = tmp.file("a.pdf");
    std::ofstream(source) << "x";
    const std::string out = tmp.file("out") + "/";
    std::filesystem::create_directories(out);
    // With text in the buffer, the refusals of previewBuffer and bufferText cannot be put down to
    // an empty buffer.
    prn::PrintBuffer::getInstance().add("{\\rtf1 a}", true);
    const std::vector<Case> cases = {
        {[&] { return oth.previewLines(lines); }, "Błąd nieznanego formatu:|Funkcja niedostępna dla tego formatu "},
        {[&] { return dcp.printLines(lines); }, "Błąd formatu DCP:|Funkcja niedostępna dla tego formatu "},
        {[&] { return !doc.editFileSaved("a", "b", nullptr).empty(); },
         "Błąd formatu DOC:|Funkcja niedostępna dla tego formatu "},
        // the variants of an operation not offered copy and save nothing
        {[&] { return !dcp.printFileCopy(source, out).empty(); }, "Błąd formatu DCP:|Funkcja niedostępna dla tego formatu "},
        {[&] { return !oth.previewLinesSaved(lines, out).empty(); },
         "Błąd nieznanego formatu:|Funkcja niedostępna dla tego formatu "},
        {[&] { return oth.previewBuffer(); }, "Błąd nieznanego formatu:|Funkcja niedostępna dla tego formatu "},
        {[&] { return !oth.bufferText().empty(); }, "Błąd nieznanego formatu:|Funkcja niedostępna dla tego formatu "},
    };
    for (const Case& c : cases)
    {
        // A new hook for each case starts with no boxes shown, so the count of one below belongs
        // to this operation alone.
        ui::ModalHook h;
        h.AnswerResult(1);
        EXPECT_FALSE(c.op());
        ASSERT_EQ(h.Shown().size(), 1u);
        EXPECT_EQ(h.Shown()[0].caption + "|" + h.Shown()[0].text, c.box);
    }
    // The source file exists and the output folder is ready, so a copy made despite the refusal
    // would show up here.
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(Targets, OtherFormatCopiesIntoAFolderUnderAGeneratedNameAndOpensTheCopy)
{
    const std::string pdf = tmp.file("report.pdf");
    std::ofstream(pdf) << "%PDF-1.4";
    fs::create_directories(tmp.file("out"));
    PrinterOTH oth;
    const std::string made = oth.previewFileCopy(pdf, tmp.file("out") + "/");
    ASSERT_FALSE(made.empty());
    // PrinterOTH's generated name has no extension of its own; the copy takes ".pdf" from the
    // source.
    EXPECT_TRUE(std::regex_match(core::ExtractFileName(made), std::regex("[a-z]{3}[0-9]{14}\\.pdf")));
    EXPECT_EQ(readFile(made), "%PDF-1.4");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].program, made);
    EXPECT_TRUE(errors.empty());

    // a source that is not there: the copy error, nothing opened
    EXPECT_EQ(oth.previewFileCopy(tmp.file("missing.pdf"), tmp.file("out") + "/"), "");
    EXPECT_EQ(errors, std::vector<std::string>{"Błąd nieznanego formatu: Błąd podczas zapisywania pliku "});
    EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(Targets, ShellFailuresReachTheOperator)
{
    PrinterOTH oth;
    EXPECT_FALSE(oth.previewFile(tmp.file("nothing.pdf")));
    const std::string pdf = tmp.file("a.pdf");
    std::ofstream(pdf) << "%PDF";
    // From here the shell refuses to open anything, so an existing file gives the format's own
    // error with the path added, unlike the plain "not found" message for the missing file.
    runner.succeed = false;
    EXPECT_FALSE(oth.previewFile(pdf));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Plik o nazwie: " + tmp.file("nothing.pdf") + " nie został znaleziony");
    EXPECT_EQ(errors[1], "Błąd nieznanego formatu: Błąd podczas otwierania aplikacji " + pdf);
}

// The user's own folder under the test's cache, and the mode of a file.
std::string ownFolder(const PrintTemp& tmp) { return tmp.file("cache") + "/velmora/SQR/"; }
// Gives the permission bits, or 0 if the file cannot be examined, so a missing file fails the
// comparisons with 0600 and 0700.
unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(Targets, DcpLinesGoThroughTheTemporaryDocument)
{
    PrinterDCP dcp;
    core::StringList lines;
    lines.add("{\\rtf1 Zażółć}");
    ASSERT_TRUE(dcp.previewLines(lines));
    ASSERT_EQ(runner.calls.size(), 1u);
    const std::string temp = runner.calls[0].program;
    // Each Polish letter takes two bytes in this UTF-8 source and one in the file, and the line
    // gets a CRLF ending.
    EXPECT_EQ(readFile(temp), "{\\rtf1 Za\xbf\xf3\xb3\xe6}\r\n");   // Windows-1250
    EXPECT_EQ(runner.calls[0].mode, core::ShowMode::Maximized);

    // the buffer: appended unchanged, opened like previewBuffer by editBuffer
    dcp.appendToBuffer("first\\page");
    dcp.appendToBuffer("second\\page}");
    // With the second document in, the first has lost its last four characters: "first\page" is
    // now "first\".
    EXPECT_EQ(PrintBuffer::getInstance().line(0), "first\\");
    ASSERT_TRUE(dcp.editBuffer(nullptr));
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(readFile(runner.calls[1].program), "first\\\r\nsecond}\r\n");
    EXPECT_EQ(dcp.bufferText(), "first\\\r\nsecond}\r\n");
    EXPECT_EQ(PrintBuffer::getInstance().line(1), "second\\page}");
}

// Operators of one installation share the settings' temporary folder: a preview goes to the
// user's own owner-only folder under a name of its own, never over another document.
TEST_F(Targets, EachPreviewIsANewOwnerOnlyFileInTheUsersOwnFolder)
{
    const std::string folder = ownFolder(tmp);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);   // left open by an earlier version
    // The first two differ only in age, the third only in its prefix, so together they show that
    // the clean-up goes by both.
    const std::string old = folder + "_vktemp_stary1.doc", fresh = folder + "_vktemp_nowy12.doc",
                      other = folder + "SQR__1405D09.htm";
    for (const std::string& f : {old, fresh, other})
        std::ofstream(f) << "x";
    // Twenty-five hours is just past the one-day limit; the other two files keep the time they
    // were written.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(25));

    PrinterDCP dcp;
    core::StringList lines;
    lines.add("{\\rtf1 pierwszy}");
    ASSERT_TRUE(dcp.previewLines(lines));
    lines.clear();
    lines.add("{\\rtf1 drugi}");
    ASSERT_TRUE(dcp.previewLines(lines));
    ASSERT_EQ(runner.calls.size(), 2u);
    const std::string first = runner.calls[0].program, second = runner.calls[1].program;
    EXPECT_NE(first, second);
    for (const std::string& p : {first, second})
    {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(p.rfind(folder, 0), 0u) << p;
        EXPECT_TRUE(std::regex_match(core::ExtractFileName(p), std::regex("_vktemp_[A-Za-z0-9]{6}\\.doc"))) << p;
        EXPECT_EQ(modeOf(p), 0600u) << p;
    }
    EXPECT_EQ(readFile(first), "{\\rtf1 pierwszy}\r\n");
    EXPECT_EQ(readFile(second), "{\\rtf1 drugi}\r\n");
    // The folder was opened to everybody above, so the preview must tighten an existing folder and
    // not just create new ones correctly.
    EXPECT_EQ(modeOf(folder), 0700u);
    // Previews a day old go; a recent one and the report generator's files stay.
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(fs::exists(tmp.file("PrinterTemp")));   // the shared folder of the settings is not used

    // A folder that cannot be made is reported; nothing is opened.
    ::setenv("XDG_CACHE_HOME", (tmp.file("plik") + "/cache").c_str(), 1);
    // A plain file now stands where the cache path needs a folder, so no folder can be made below
    // it whatever rights the user has. The fixture's destructor restores the variable.
    std::ofstream(tmp.file("plik")) << "x";
    EXPECT_FALSE(dcp.previewLines(lines));
    EXPECT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(errors, std::vector<std::string>{"Błąd formatu DCP: Błąd podczas zapisywania pliku "});
}

TEST_F(Targets, CallerFunctionsCarryTheSettingsThroughTheOperation)
{
    const std::string before = globalPrinterSetup().getLptPrnName();
    PrinterSetup mine(tmp.file("PrinterVK.INI"));
    mine.setLptPrnName("Oki");
    hook.AnswerResult(1);
    EXPECT_FALSE(printByFormat(core::StringList(), 4, &mine));   // unavailable for PDF
    // The caller's settings reach the global ones even though the operation itself is refused.
    EXPECT_EQ(globalPrinterSetup().getLptPrnName(), "Oki");
    EXPECT_EQ(mine.getTempDir(), fs::path(tmp.file("PrinterVK.INI")).parent_path().string());
    // The fixture restores only the temporary folder, so the printer name has to be put back by
    // hand or later tests would see "Oki".
    globalPrinterSetup().setLptPrnName(before);
    globalPrinterSetup().setTempDir(tmp.file("PrinterTemp"));
    EXPECT_NE(PrinterBase::createForFormat(3), nullptr);   // the text target
}

// A word processor that records what it was asked.
struct FakeWord : WordProcessor {
    bool connect() override { return reachable; }
    bool print(const std::string& path) override
    {
        paths.push_back(path);
        calls.push_back("print " + core::ExtractFileName(path));
        // The text has to be read during the call, because printLines deletes its temporary
        // document once printing has succeeded.
        printed.push_back(readFile(path));
        return printOk;
    }
    bool preview(const std::string& path) override
    {
        paths.push_back(path);
        calls.push_back("preview " + core::ExtractFileName(path));
        return true;
    }
    bool edit(const std::string& path) override
    {
        paths.push_back(path);
        calls.push_back("edit " + core::ExtractFileName(path));
        return true;
    }
    // Clearing reachable makes connect() fail before any document is passed on; clearing printOk
    // lets the document arrive and then fails the print.
    bool reachable = true, printOk = true;
    std::vector<std::string> calls, printed, paths;
};

TEST_F(Targets, DocPrintsTheTemporaryDocumentAndRemovesIt)
{
    FakeWord word;
    WordProcessorOverride use(word);
    PrinterDOC doc;
    core::StringList lines;
    lines.add("{\\rtf1 one}");
    ASSERT_TRUE(doc.printLines(lines));
    ASSERT_EQ(word.paths.size(), 1u);
    EXPECT_EQ(word.paths[0].rfind(ownFolder(tmp) + "_vktemp_", 0), 0u) << word.paths[0];
    EXPECT_EQ(word.printed, std::vector<std::string>{"{\\rtf1 one}\r\n"});
    EXPECT_FALSE(fs::exists(word.paths[0]));

    ASSERT_TRUE(doc.previewLines(lines));
    ASSERT_TRUE(doc.editLines(lines, nullptr));
    EXPECT_TRUE(fs::exists(word.paths[1]));   // left for the open program
    EXPECT_TRUE(fs::exists(word.paths[2]));
    ASSERT_TRUE(doc.newDocument(nullptr));
    // A new document is an edit with an empty path, hence nothing after the space.
    EXPECT_EQ(word.calls.back(), "edit ");

    const std::string mine = tmp.file("mine.doc");
    std::ofstream(mine) << "x";
    // Only temporary documents are removed after printing; a file named by the caller must
    // survive.
    ASSERT_TRUE(doc.printFile(mine));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Targets, DocFailuresAreReported)
{
    FakeWord word;
    WordProcessorOverride use(word);
    PrinterDOC doc;
    core::StringList lines;
    lines.add("x");
    EXPECT_FALSE(doc.printFile(tmp.file("none.doc")));
    word.printOk = false;
    EXPECT_FALSE(doc.printLines(lines));
    // One path for two attempts: the missing file was reported without asking the word processor,
    // so this is the document of printLines.
    ASSERT_EQ(word.paths.size(), 1u);
    EXPECT_TRUE(fs::exists(word.paths[0]));   // nothing deleted
    word.reachable = false;
    EXPECT_FALSE(doc.previewLines(lines));
    EXPECT_EQ(errors, (std::vector<std::string>{"Błąd formatu DOC: Błąd podczas otwierania pliku ",
                                                "Błąd formatu DOC: Błąd drukowania ",
                                                "Błąd formatu DOC: Błąd podczas otwierania aplikacji "}));
}

TEST_F(Targets, DocBufferPrintsAsOneDocumentAndStaysSo)
{
    FakeWord word;
    WordProcessorOverride use(word);
    PrinterDOC doc;
    doc.appendToBuffer("{\\rtf1{\\*\\generator V;}\r\nA\\page}}");
    doc.appendToBuffer("{\\rtf1{\\*\\generator V;}\r\nB\\page}}");
    // Joining cuts the last four characters, "ge}}", from the first document and everything up to
    // the "\r" after the generator group from the second, which leaves one RTF header and one
    // closing end.
    EXPECT_EQ(PrintBuffer::getInstance().line(0), "{\\rtf1{\\*\\generator V;}\r\nA\\pa");
    EXPECT_EQ(PrintBuffer::getInstance().line(1), "\nB\\page}}");
    ASSERT_TRUE(doc.printBuffer());
    // Printing again must give the same text, so the first print may not use up or alter the
    // buffer.
    ASSERT_TRUE(doc.printBuffer());
    ASSERT_EQ(word.printed.size(), 2u);
    EXPECT_EQ(word.printed[0], word.printed[1]);
    EXPECT_EQ(word.printed[0].find("\\page"), std::string::npos);
}

TEST_F(Targets, DocConvertsThroughLibreOfficeForReal)
{
    LibreOfficeProcessor lo;
    WordProcessorOverride use(lo);
    const std::string pdf = tmp.file("doc.pdf");
    ui::SetPrintToFile(pdf);
    // Replaces the fixture's recording runner, since LibreOffice has to be started for the
    // conversion.
    core::ProcessRunnerOverride real(core::ProcessRunner::system());
    PrinterDOC doc;
    core::StringList lines;
    lines.add("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 Potwierdzenie op\\'b3aty "
              "skarbowej\\par}");
    const bool ok = doc.printLines(lines);
    // The print-to-file path is global, so it is cleared before the ASSERT, which would leave the
    // test early on failure.
    ui::SetPrintToFile("");
    ASSERT_TRUE(ok) << (errors.empty() ? "" : errors[0]);
    // The RTF gives "ł" as byte b3 of code page 1250; finding the word in the PDF shows that it
    // was decoded with that page.
    EXPECT_NE(pdfText(pdf).find("Potwierdzenie opłaty skarbowej"), std::string::npos);
}

}  // namespace
