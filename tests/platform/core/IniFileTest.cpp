/*
 * Exercises IniFile on real files in a TempFolder, comparing the file's bytes as well as the
 * values read back. Each write reaches the disk during the call, so the tests read the file
 * straight afterwards with no save step. Section and key lookups ignore case, Polish letters
 * included. Files hold Windows-1250 text, while names and values pass through the methods as
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/CodePage.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "core/IniFile.h"

#include <sys/stat.h>

using namespace core;

TEST(IniFile, MissingFileReadsAsEmptyAndFirstWriteCreatesIt)
{
    TempFolder tmp;
    IniFile ini(tmp.file("velmora.ini"));
    EXPECT_EQ(ini.readString("PLIKI", "X", "def"), "def");
    EXPECT_EQ(ini.readInteger("PLIKI", "X", -1), -1);
    EXPECT_TRUE(ini.readSections().empty());
    // Neither the constructor nor a read creates the file; the write below does.
    EXPECT_FALSE(FileExists(ini.fileName()));
    ini.writeString("PLIKI", "Kolejka", "C:\\KASA\\VM_KOL.DBF");
    EXPECT_EQ(readFileBytes(ini.fileName()), "[PLIKI]\r\nKolejka=C:\\KASA\\VM_KOL.DBF\r\n");
}

// A value written as the file already has it leaves the file as it is (not replaced); any
// other, or the same value in another spelling of its line, is written.
TEST(IniFile, AValueWrittenAsTheFileHasItLeavesTheFileAlone)
{
    TempFolder tmp;
    const std::string path = tmp.file("velmora.ini");
    writeFileBytes(path, "[ksg]\r\nnumer=77\r\nstan = 5\r\n");
    // The inode number identifies the file on disk: it stays while nothing is written and changes
    // when a new file takes the old one's place.
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_ino;
    };
    const auto przed = inode();
    IniFile ini(path);
    ini.writeInteger("KSG", "numer", 77);
    EXPECT_EQ(inode(), przed);
    ini.writeInteger("ksg", "numer", 78);
    EXPECT_NE(inode(), przed);
    // The value is still 5, but the line reads "stan = 5" with spaces, so it is rewritten as
    // "stan=5".
    ini.writeInteger("ksg", "stan", 5);
    EXPECT_EQ(readFileBytes(path), "[ksg]\r\nnumer=78\r\nstan=5\r\n");
}

TEST(IniFile, UpdatesInPlaceKeepingOrderCommentsAndCp1250)
{
    TempFolder tmp;
    const std::string path = tmp.file("REMITTA.INI");
    writeFileBytes(path, toCp1250("; ustawienia\r\n[Ogólne]\r\nLB_PRZEL=4\r\nDB_SCIEZKA=.\\DB\r\n\r\n"
                                  "[WARTOŚCI DOMYŚLNE]\r\nBieżąca data = \"2011-03-15\" \r\n"));
    IniFile ini(path);
    // The stored value has quotes around it and a space after it; the read strips both, which also
    // lets readDate parse it.
    EXPECT_EQ(ini.readString("wartości domyślne", "BIEŻĄCA DATA", ""), "2011-03-15");
    EXPECT_EQ(ini.readDate("WARTOŚCI DOMYŚLNE", "Bieżąca data", 0), EncodeDate(2011, 3, 15));
    // Only the value is replaced: the key keeps its spelling from the file, LB_PRZEL, and not the
    // one passed here.
    ini.writeInteger("ogólne", "lb_przel", 14);
    // A new key goes after the section's last entry and before the blank line that follows it; a
    // new section goes to the end of the file.
    ini.writeString("Ogólne", "F_NAZWA", "Arial");
    ini.writeString("ZAOKRĄGLENIA", "Kwota", "0,01");
    EXPECT_EQ(fromCp1250(readFileBytes(path)),
              "; ustawienia\r\n[Ogólne]\r\nLB_PRZEL=14\r\nDB_SCIEZKA=.\\DB\r\nF_NAZWA=Arial\r\n\r\n"
              "[WARTOŚCI DOMYŚLNE]\r\nBieżąca data = \"2011-03-15\" \r\n[ZAOKRĄGLENIA]\r\nKwota=0,01\r\n");
    EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"Ogólne", "WARTOŚCI DOMYŚLNE", "ZAOKRĄGLENIA"}));
    EXPECT_EQ(ini.readSection("Ogólne"), (std::vector<std::string>{"LB_PRZEL", "DB_SCIEZKA", "F_NAZWA"}));
    EXPECT_EQ(ini.readSectionValues("ZAOKRĄGLENIA"), std::vector<std::string>{"Kwota=0,01"});
    EXPECT_TRUE(ini.valueExists("OGÓLNE", "f_nazwa"));
    ini.deleteKey("Ogólne", "F_NAZWA");
    EXPECT_FALSE(ini.valueExists("Ogólne", "F_NAZWA"));
    ini.eraseSection("ogólne");
    EXPECT_FALSE(ini.sectionExists("Ogólne"));
    EXPECT_TRUE(ini.sectionExists("ZAOKRĄGLENIA"));
}

TEST(IniFile, TypedReadsAndBooleanPolicies)
{
    TempFolder tmp;
    IniFile ini(tmp.file("t.ini"));
    // The file is written after ini was built, so the reads below depend on IniFile looking at the
    // file when asked, not once in its constructor. Bare \n line ends are accepted.
    writeFileBytes(ini.fileName(), "[S]\nhex=0x1F\ndollar=$10\nbad=12a\nb2=2\nb1=1\nbx=tak\nf=1,5\nempty=\n");
    // Both 0x and $ mark hexadecimal: 0x1F is 31 and $10 is 16. Text that is no whole number, such
    // as 12a, gives the default.
    EXPECT_EQ(ini.readInteger("S", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "dollar", 0), 16);
    EXPECT_EQ(ini.readInteger("S", "bad", -1), -1);
    // An empty value gives the default for an integer, whereas readString at the end of this test
    // returns it as empty text.
    EXPECT_EQ(ini.readInteger("S", "empty", 5), 5);
    // The default policy takes 2 as true. ExactlyOne takes it as false even with a default of
    // true, because the default is for a missing key.
    EXPECT_TRUE(ini.readBool("S", "b2", false));
    EXPECT_FALSE(ini.readBool("S", "b2", true, IniBool::ExactlyOne));
    EXPECT_TRUE(ini.readBool("S", "b1", false, IniBool::ExactlyOne));
    EXPECT_TRUE(ini.readBool("S", "missing", true, IniBool::ExactlyOne));
    EXPECT_FALSE(ini.readBool("S", "bx", false));
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "f", 0), 1.5);
    ini.writeBool("S", "w", true);
    ini.writeFloat("S", "g", 2.25);
    ini.writeDateTime("S", "d", EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 0));
    EXPECT_EQ(ini.readString("S", "w", ""), "1");
    EXPECT_EQ(ini.readString("S", "g", ""), "2,25");
    EXPECT_EQ(ini.readString("S", "d", ""), "2024-01-02 03:04:05");
    EXPECT_EQ(ini.readDateTime("S", "d", 0), EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 0));
    // A line break inside a value would start a new line in the file, so \r and \n each become a
    // space, two in all here.
    ini.writeString("S", "multi", "a\r\nb");
    EXPECT_EQ(ini.readString("S", "multi", ""), "a  b");
    EXPECT_EQ(ini.readString("S", "empty", "x"), ""); // present but empty
}

TEST(IniFile, WindowsStyleNameAndUnwritableFolder)
{
    TempFolder tmp;
    writeFileBytes(tmp.file("VELMORA.INI"), "[A]\r\nk=v\r\n");
    IniFile ini(tmp.path() + "velmora.ini"); // another case than on disk
    EXPECT_EQ(ini.readString("A", "k", ""), "v");
    // A path in a folder that does not exist is accepted by the constructor; the error comes with
    // the first write.
    IniFile broken(tmp.file("no/such/folder/x.ini"));
    EXPECT_THROW(broken.writeString("A", "k", "v"), EIniFileException);
}
