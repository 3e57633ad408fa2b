/*
 * Exercises file helpers that accept Windows-style paths on a POSIX system, and the StringList
 * that reads and writes settings text. Paths with backslashes or another letter case are mapped to
 * the names that exist on disk. Whole-file writes go to a temporary file that takes the old one's
 * place when complete, so a failure leaves the earlier content. The current folder, the program
 * settings and the process limits are shared state, which is why they are put back or changed in a
 * child.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "TempFolder.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/StringList.h"

using namespace core;

TEST(Files, NameHelpers)
{
    struct Case {
        const char* path;
        const char* name;
        const char* dir;
        const char* ext;
    } cases[] = {
        {"C:\\Apps\\prog.exe", "prog.exe", "C:\\Apps\\", ".exe"},
        {"/opt/velmora/velmora", "velmora", "/opt/velmora/", ""},
        {"HELP\\velmora.hlp", "velmora.hlp", "HELP\\", ".hlp"},
        {"a.b\\c", "c", "a.b\\", ""},
        {"100520.spt", "100520.spt", "", ".spt"},
    };
    for (const auto& c : cases) {
        // Both separators count, and the folder part keeps its last one so that a name can be
        // appended. A dot in a folder name makes no extension: a.b\c has none.
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("C:\\Apps\\prog.exe", ".INI"), "C:\\Apps\\prog.INI");
    EXPECT_EQ(ChangeFileExt("/x/prog", ".INI"), "/x/prog.INI");
    EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
    // The separator added matches the style of the path: a backslash after C:\x, a slash after /x.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x"), "C:\\x\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/x/"), "/x/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/x"), "/x/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/x/"), "/x");
    EXPECT_EQ(ExtractFileDir("/x/y.txt"), "/x");
}

TEST(Files, WindowsPathsMapToExistingFilesIgnoringCase)
{
    TempFolder tmp;
    ASSERT_TRUE(CreateDir(tmp.file("DATABKP")));
    writeFileBytes(tmp.file("DATABKP/Kopia.FDB"), "x");
    // Backslashes become slashes, and both the folder and the file take the spelling they have on
    // disk.
    EXPECT_EQ(nativePath(tmp.path() + "databkp\\kopia.fdb"), tmp.file("DATABKP/Kopia.FDB"));
    EXPECT_TRUE(FileExists(tmp.path() + "DataBkp\\KOPIA.fdb"));
    EXPECT_TRUE(DirectoryExists(tmp.path() + "databkp\\"));
    // With no match on disk the drive is dropped and the rest keeps its spelling.
    EXPECT_EQ(nativePath("C:\\nowhere\\x.txt"), "/nowhere/x.txt");
    // Saved because the current folder belongs to the whole process; later relative paths would
    // otherwise start from tmp.
    const std::string cwd = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(tmp.path()));
    EXPECT_TRUE(FileExists(".\\DATABKP\\kopia.fdb"));
    EXPECT_EQ(ExpandFileName(".\\DATABKP\\"), tmp.file("DATABKP/"));
    EXPECT_TRUE(SetCurrentDir(cwd));
}

TEST(Files, FindByMaskCaseInsensitive)
{
    TempFolder tmp;
    for (const char* n : {"100520.spt", "100521.SPT", "10052.spt", "100522.spto", "SQR_A.sqr", "sqr_b", "prnpdf1.pdf"})
        writeFileBytes(tmp.file(n), "");
    ForceDirectories(tmp.file("sub/deeper"));
    writeFileBytes(tmp.file("sub/deeper/r.SQR"), "");
    // Reduces the entries to their names in the order returned, so the comparisons below check the
    // order too.
    auto names = [](const std::vector<FileEntry>& v) {
        std::vector<std::string> r;
        for (const auto& e : v)
            r.push_back(e.name);
        return r;
    };
    // A question mark stands for exactly one character, so the five-digit 10052.spt drops out, and
    // the mask must reach the end of the name, which excludes .spto.
    EXPECT_EQ(names(FindFiles(tmp.path() + "??????.spt")), (std::vector<std::string>{"100520.spt", "100521.SPT"}));
    EXPECT_EQ(names(FindFiles(tmp.path() + "??????.spto")), std::vector<std::string>{"100522.spto"});
    // The mask *.* also accepts a name without a dot, as on Windows, so sqr_b is found.
    EXPECT_EQ(names(FindFiles(tmp.path() + "SQR_*.*")), (std::vector<std::string>{"SQR_A.sqr", "sqr_b"}));
    EXPECT_EQ(names(FindFiles(tmp.path() + "prnpdf*.pdf")), std::vector<std::string>{"prnpdf1.pdf"});
    // The last argument descends into subfolders; the entry's name is still the bare r.SQR without
    // its folder.
    EXPECT_EQ(names(FindFiles(tmp.path() + "*.sqr", faAnyFile & ~faDirectory, true)),
              (std::vector<std::string>{"SQR_A.sqr", "r.SQR"}));
    const auto withFolders = names(FindFiles(tmp.path() + "s*", faAnyFile));
    EXPECT_EQ(withFolders, (std::vector<std::string>{"SQR_A.sqr", "sqr_b", "sub"}));
    EXPECT_TRUE(MatchesMask("żółw.TXT", "ŻÓŁW.txt"));
    EXPECT_FALSE(MatchesMask("abc.txt", "a?c"));
}

TEST(Files, CopyDeleteAndHandles)
{
    TempFolder tmp;
    writeFileBytes(tmp.file("a.txt"), "abc");
    // With true an existing target makes the copy fail, as the second call shows; false
    // overwrites.
    EXPECT_TRUE(CopyFile(tmp.file("a.txt"), tmp.file("b.txt"), true));
    EXPECT_FALSE(CopyFile(tmp.file("a.txt"), tmp.file("b.txt"), true));
    writeFileBytes(tmp.file("a.txt"), "xyz");
    EXPECT_TRUE(CopyFile(tmp.file("a.txt"), tmp.file("b.txt"), false));
    EXPECT_EQ(readFileBytes(tmp.file("b.txt")), "xyz");
    EXPECT_TRUE(CopyFileExclusive(tmp.file("a.txt"), tmp.file("c.txt")));
    EXPECT_TRUE(DeleteFile(tmp.file("c.txt")));
    EXPECT_FALSE(DeleteFile(tmp.file("c.txt")));
    EXPECT_NE(GetLastError(), 0);
    EXPECT_FALSE(SysErrorMessage(GetLastError()).empty());
    EXPECT_FALSE(CreateDir(tmp.file("x/y")));
    EXPECT_THROW(readFileBytes(tmp.file("none")), EInOutError);

    // The error log appends inside its XML tail: open read-write, seek 13 bytes before the end.
    writeFileBytes(tmp.file("log.xml"), "<exceptions>\r\n</exceptions>");
    const int h = FileOpen(tmp.file("log.xml"), fmOpenReadWrite | fmShareExclusive);
    ASSERT_GE(h, 0);
    // An exclusive open is refused while h holds the file exclusively, but one with
    // fmShareDenyNone passes, so a reader can look at the log meanwhile.
    EXPECT_EQ(FileOpen(tmp.file("log.xml"), fmOpenRead | fmShareExclusive), -1);
    const int reader = FileOpen(tmp.file("log.xml"), fmOpenRead | fmShareDenyNone);
    EXPECT_GE(reader, 0);
    FileClose(reader);
    const std::int64_t end = FileSeek(h, -13, soFromEnd);
    // The file has 27 bytes: 14 for the opening tag and its line end, then the 13 of the closing
    // tag.
    EXPECT_EQ(end, 14);
    // Writing starts over the closing tag, so the tag has to be part of the new text; the 19 bytes
    // bring the file to 33.
    FileWrite(h, std::string_view("<e/>\r\n</exceptions>"));
    FileClose(h);
    EXPECT_EQ(readFileBytes(tmp.file("log.xml")), "<exceptions>\r\n<e/>\r\n</exceptions>");
    EXPECT_EQ(FileOpen(tmp.file("none"), fmOpenRead), -1);

    const int app = FileOpenAppend(tmp.file("q.txt"));
    FileWrite(app, std::string_view("1"));
    FileClose(app);
    appendFileBytes(tmp.file("q.txt"), "2");
    EXPECT_EQ(readFileBytes(tmp.file("q.txt")), "12");
    char block[4096];
    const int ro = FileOpen(tmp.file("q.txt"), fmOpenRead | fmShareDenyNone);
    // A read reports the bytes really there, 2 of the 4096 asked for.
    EXPECT_EQ(FileRead(ro, block, sizeof block), 2);
    FileClose(ro);
    EXPECT_GT(FileAge(tmp.file("q.txt")), EncodeDate(2020, 1, 1));
    EXPECT_EQ(FileSize(tmp.file("q.txt")), 2);
    EXPECT_EQ(GetTempPath().back(), '/');
    EXPECT_EQ(programFolder().back(), '/');
}

TEST(StringList, NameValueTextAndFiles)
{
    TempFolder tmp;
    StringList l;
    // CR LF, a lone LF and a lone CR each end a line, which makes four lines here.
    l.setText("User_Name=SYSDBA\r\nPassword=\nDatabase=c:\\db.fdb\rlast");
    EXPECT_EQ(l.count(), 4);
    EXPECT_EQ(l.value("user_name"), "SYSDBA");
    EXPECT_EQ(l.indexOfName("PASSWORD"), 1);
    EXPECT_EQ(l.value("Password"), "");
    EXPECT_EQ(l.name(2), "Database");
    EXPECT_EQ(l.value("none"), "");
    // The line is found in another letter case but rewritten with the spelling passed in.
    l.setValue("DATABASE", "x.fdb");
    EXPECT_EQ(l[2], "DATABASE=x.fdb");
    l.setValue("RoleName", "R");
    EXPECT_EQ(l.count(), 5);
    // An empty value deletes the line, so an empty entry such as Password= can come from setText
    // but not from setValue.
    l.setValue("RoleName", "");
    EXPECT_EQ(l.count(), 4);
    EXPECT_EQ(l.indexOf("LAST"), 3);

    StringList trailing;
    trailing.setText("a\r\nb\r\n");
    EXPECT_EQ(trailing.count(), 2);
    trailing.setText("a\n\nb\n\n");
    // A final line end closes the last line and opens no new one, so the four are a, empty, b,
    // empty.
    EXPECT_EQ(trailing.count(), 4);
    EXPECT_EQ(trailing.text(), "a\r\n\r\nb\r\n\r\n");

    StringList pl;
    pl.add("Zażółć");
    pl.add("gęślą");
    pl.saveToFile(tmp.file("ConnectionParams.ini"));
    // Saved as Windows-1250, one byte for each letter, with CR LF after the last line too.
    EXPECT_EQ(readFileBytes(tmp.file("ConnectionParams.ini")), "Za\xBF\xF3\xB3\xE6\r\ng\xEA\x9Cl\xB9\r\n");
    StringList back;
    back.loadFromFile(tmp.file("ConnectionParams.ini"));
    EXPECT_EQ(back.lines(), pl.lines());
    writeFileBytes(tmp.file("bom.txt"), "\xEF\xBB\xBFż\nx");
    back.loadFromFile(tmp.file("bom.txt"));
    EXPECT_EQ(back.lines(), (std::vector<std::string>{"ż", "x"}));

    writeFileBytes(tmp.file("mt940.txt"), "Zażółć\r\n");
    // Auto keeps text that is valid UTF-8 even without a byte order mark; the bytes of ansi.txt
    // are not valid UTF-8 and are read as Windows-1250.
    EXPECT_EQ(LoadTextFile(tmp.file("mt940.txt"), TextEncoding::Auto), "Zażółć\r\n");
    writeFileBytes(tmp.file("ansi.txt"), "Za\xBF\xF3\xB3\xE6");
    EXPECT_EQ(LoadTextFile(tmp.file("ansi.txt"), TextEncoding::Auto), "Zażółć");

    StringList c;
    c.setCommaText("a, \"b c\",\"d\"\"e\",");
    // The blank after a comma is skipped, a doubled quote stands for one, and the final comma
    // opens a fourth, empty item, which commaText writes as "" to keep it.
    EXPECT_EQ(c.lines(), (std::vector<std::string>{"a", "b c", "d\"e", ""}));
    EXPECT_EQ(c.commaText(), "a,\"b c\",\"d\"\"e\",\"\"");
    c.sort();
    EXPECT_EQ(c[0], "");
}

TEST(Files, WholeFileReplacedThroughFreshTemporaryFile)
{
    TempFolder tmp;
    const std::string f = tmp.file("velmora.xml");
    writeFileBytes(f, "old");
    ::chmod(f.c_str(), 0640);
    // A link planted where a predictable temporary name would be is never followed.
    writeFileBytes(tmp.file("victim"), "keep");
    ::symlink(tmp.file("victim").c_str(), (f + ".~" + std::to_string(::getpid())).c_str());
    writeFileBytes(f, "new");
    EXPECT_EQ(readFileBytes(f), "new");
    EXPECT_EQ(readFileBytes(tmp.file("victim")), "keep");
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file keeps its mode
    ::unlink((f + ".~" + std::to_string(::getpid())).c_str());
    EXPECT_EQ(entriesOf(tmp.path()), (std::vector<std::string>{"velmora.xml", "victim"}));

    // A write that fails half-way (file size limit) leaves the old file whole and no
    // temporary file behind.
    const std::string big(1 << 16, 'x');
    // Run in a child because the ignored signal and the size limit would stay with the test
    // process.
    EXPECT_EQ(inChild([&] {
                  // Passing the limit normally kills the process by SIGXFSZ; with the signal
                  // ignored the write fails with an error that can become EInOutError.
                  std::signal(SIGXFSZ, SIG_IGN);
                  rlimit lim{4096, RLIM_INFINITY};
                  ::setrlimit(RLIMIT_FSIZE, &lim);
                  try {
                      writeFileBytes(f, big);
                  } catch (const EInOutError&) {
                      return 0;
                  }
                  return 1;
              }),
              0);
    EXPECT_EQ(readFileBytes(f), "new");
    EXPECT_EQ(entriesOf(tmp.path()), (std::vector<std::string>{"velmora.xml", "victim"}));
}

TEST(Files, UnwritableFolderFailsWithoutTruncating)
{
    TempFolder tmp;
    const std::string f = tmp.file("VELMORA.INI");
    writeFileBytes(f, "[A]\nk=v\n");
    // As root the folder's mode does not bind: the writer runs as another account that owns
    // the file but not the folder.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
    } else {
        ASSERT_EQ(::chmod(tmp.path().c_str(), 0555), 0);
    }
    const int r = inChild([&] {
        // The group has to go first: once the user id is dropped, the right to change the group is
        // gone too. Code 2 means this step failed.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 2;
        try {
            // Writing in place would succeed here, as the account may write the file itself; the
            // folder refuses the temporary file, so the exception must come before the old text is
            // touched.
            writeFileBytes(f, "[A]\nk=w\n");
        } catch (const EInOutError& e) {
            const std::string m = e.message();
            return m.find("Nie można zapisać pliku") != std::string::npos && m.find("folderze") != std::string::npos ? 0 : 3;
        }
        return 1;
    });
    ::chmod(tmp.path().c_str(), 0755);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(readFileBytes(f), "[A]\nk=v\n");
}

TEST(Files, SettingsFileIsFoundInAnyLetterCase)
{
    struct Case {
        std::vector<std::string> files;  // present before the look-up
        const char* expected;            // the name used for "VELMORA.INI"
    } cases[] = {
        {{}, "VELMORA.INI"},                                  // a new file gets the spelling asked for
        {{"velmora.ini"}, "velmora.ini"},                     // an existing one in another case is used
        {{"velmora.INI", "VELMORA.INI"}, "VELMORA.INI"},      // several: the one spelt as asked
        {{"velmora.ini", "Velmora.Ini"}, "Velmora.Ini"},      // else the first by name, for every caller
        {{"VELMORA.INI.bak", "VELMORA"}, "VELMORA.INI"},      // only the whole name counts
    };
    for (const auto& c : cases) {
        TempFolder dir;
        for (const auto& f : c.files)
            std::ofstream(dir.file(f)) << "[A]\r\n";  // as spelt (the core layer would find the other)
        EXPECT_EQ(SettingsFile(dir.path(), "VELMORA.INI"), dir.file(c.expected)) << c.expected;
    }
    TempFolder dir;
    ASSERT_TRUE(CreateDir(dir.file("velmora.ini")));
    EXPECT_EQ(SettingsFile(dir.path(), "VELMORA.INI"), dir.file("VELMORA.INI")) << "a folder is not a settings file";

    // The program's file: the name set at start in the folder set, resolved at each call.
    SetProgramSettings("VELMORA.INI", dir.path());
    EXPECT_EQ(ProgramSettingsFile(), dir.file("VELMORA.INI"));
    ASSERT_TRUE(RemoveDir(dir.file("velmora.ini")));
    std::ofstream(dir.file("Velmora.ini")) << "";
    // SetProgramSettings was not called again: the look-up runs afresh and finds the file that
    // appeared meanwhile.
    EXPECT_EQ(ProgramSettingsFile(), dir.file("Velmora.ini"));
    // Clears the process-wide setting, so later tests don't look into this folder; the default is
    // the program's own path with .INI.
    SetProgramSettings({});
    EXPECT_EQ(ProgramSettingsFile(), ChangeFileExt(programFile(), ".INI"));
}

TEST(Files, ReplacementWrittenPieceByPiece)
{
    TempFolder tmp;
    const std::string f = tmp.file("TABELA");
    writeFileBytes(f, "old");
    ::chmod(f.c_str(), 0644);
    {
        // Given up half-way: the old file stays whole, nothing else is left.
        FileReplacement r(f, 0600, false);
        // The text goes to the temporary file, so f shows the old content until commit.
        r.write("new ");
        EXPECT_EQ(readFileBytes(f), "old");
    }
    EXPECT_EQ(readFileBytes(f), "old");
    EXPECT_EQ(entriesOf(tmp.path()), (std::vector<std::string>{"TABELA"}));

    FileReplacement r(f, 0600, false);
    r.write("new ");
    r.write("text");
    r.commit();
    EXPECT_EQ(readFileBytes(f), "new text");
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // its own mode, not the replaced file's
    // After commit the object takes no more writes.
    EXPECT_THROW(r.write("x"), EInOutError);
}
