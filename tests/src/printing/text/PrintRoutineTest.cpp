// One text-printer job through the print target and the print routine: the print file
// byte for byte, a FIFO as LPT1, and the reports of ports that will not open or take bytes.
#include "../PrintingFixture.h"
#include "TextPrintSupport.h"
#include "core/CodePage.h"
#include "core/Files.h"
#include "core/StringList.h"
#include "printing/PrinterBase.h"
#include "printing/text/PrinterTXT.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace textprint;

namespace {

struct PrintRoutine : PrintingFixture {
    PrintRoutine()
    {
        auto s = testSequences();
        s[12] = "\x1b" "E";
        s[11] = "\x1b" "F";
        s[2] = "\x1b" "L1";  // landscape code of such models
        s[3] = "\x1b" "P2";
        s[1] = "\x1b" "M";
        s[6] = "\x1b" "2";
        writeAll(defs, "\x07\x07\x07" + record("EPSON LQ", s, 1024) + record("EPSON LQ Landscape", s, 1024));
    }
    // Settings in a "PrinterVK.INI" of the test's folder.
    prn::PrinterSetup setup(const std::string& mainSection)
    {
        writeAll(ini, "[Main]\r\nPrnDefsFile=" + defs + "\r\n" + mainSection);
        return prn::PrinterSetup(ini);
    }
    std::string defs = tmp.file("test.dru");
    std::string ini = tmp.file("PrinterVK.INI");
};

const std::string kWhereSet =
    "\nPort lub plik wydruku drukarki tekstowej wybiera się w „Konfiguracja” > „Ustawienia drukarki tekstowej”.";

std::string expectedBox(const std::string& caption, int code)
{
    return caption + "|" + core::SysErrorMessage(code) + "\nNumer błędu: " + std::to_string(code);
}

}  // namespace

TEST_F(PrintRoutine, DokDocumentThroughTheTargetToThePrintFile)
{
    const std::string out = tmp.file("wydruk.lpt");
    prn::PrinterSetup s = setup("LptPortNo=0\r\nOutputFile=" + out + "\r\nLptPrnName=epson lq\r\nOutputCodePg=PL_LAT\r\n"
                                "CharsPerInch=3\r\nLinesPerInch=8\r\n");
    const std::string doc = tmp.file("kwit.dok");
    // Windows-1250 on disk: "Kwit nr 5 – Łódź" and "<B>Zażółć</B> gęślą<27>@<EJECT>".
    writeAll(doc, "<INIT>Kwit nr 5 \x96 \xa3\xf3\x64\x9f\r\n<B>Za\xbf\xf3\xb3\xe6</B> g\xea\x9cl\xb9<27>@<EJECT>\r\n");
    writeAll(out, "poprzedni\r\n");
    auto target = prn::PrinterBase::createForFormat(3);
    ASSERT_TRUE(dynamic_cast<prn::PrinterTXT*>(target.get()));
    prn::PrinterBase::takeSettings(&s);
    EXPECT_TRUE(target->printFile(doc));
    // Code page 852; the en dash has no code there and keeps its byte.
    const std::string expected = "poprzedni\r\n"
                                 "\x1bsKwit nr 5 \x96 \x9d\xa2\x64\xab\r\n"
                                 "\x1b" "EZa\xbe\xa2\x88\x86\x1b" "F g\xa9\x98l\xa5\x1b@\x0c\r\n";
    EXPECT_EQ(readAll(out), expected);
    EXPECT_EQ(iconvTo("CP852", "Łódź"), "\x9d\xa2\x64\xab");
    EXPECT_EQ(iconvTo("CP852", "Zażółć gęślą"), "Za\xbe\xa2\x88\x86 g\xa9\x98l\xa5");
    EXPECT_TRUE(hook.Shown().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrintRoutine, LandscapeModelOnAFifoGetsOrientationPitchAndSpacingFirst)
{
    const std::string fifo = tmp.file("lp0");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    prn::PrinterSetup s = setup("LptPortNo=1\r\nLptDevice1=" + fifo +
                                "\r\nLptPrnName=EPSON LQ Landscape\r\nPortrait=0\r\nCharsPerInch=0\r\n"
                                "LinesPerInch=0\r\nOutputCodePg=PL_WIN\r\n");
    const int rd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(rd, 0);
    std::string got;
    std::thread reader([&] {
        ::fcntl(rd, F_SETFL, 0);
        char buf[512];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const ssize_t n = ::read(rd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, std::size_t(n));
            else if (n == 0 && got.size() >= 20)
                break;
            else if (n == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            else
                break;
        }
    });
    EXPECT_TRUE(s.printLines(core::StringList({"<B>Żółw</B>", "koniec"})));
    reader.join();
    ::close(rd);
    EXPECT_EQ(got, "\x1bL1\x1bM\x1b" "2\x1b" "E\xaf\xf3\xb3w\x1b" "F\r\nkoniec\r\n");
    EXPECT_TRUE(hook.Shown().empty());
}

TEST_F(PrintRoutine, PortsAndFilesThatWillNotOpenAreReportedAndNothingIsPrinted)
{
    const std::string fifo = tmp.file("no-reader");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string settings;
        std::string box;
    } cases[] = {
        {"LptPortNo=-1\r\n", expectedBox("Błąd otwarcia portu o numerze: -1", ENODEV) + kWhereSet},
        // A port without its device (a new install without a parallel port) is named, not errno's text.
        {"LptPortNo=2\r\nLptDevice2=" + tmp.file("brak") + "\r\n",
         "Błąd otwarcia portu o numerze: 2|W systemie nie ma urządzenia " + tmp.file("brak") + " portu LPT2." +
             kWhereSet},
        {"LptPortNo=3\r\nLptDevice3=" + fifo + "\r\n", expectedBox("Błąd otwarcia portu o numerze: 3", ENXIO) + kWhereSet},
        {"LptPortNo=0\r\nOutputFile=" + tmp.file("brak/x.lpt") + "\r\n",
         expectedBox("Błąd podczas otwierania pliku " + tmp.file("brak/x.lpt"), ENOENT) + kWhereSet},
    };
    for (const Case& c : cases)
    {
        ui::ModalHook box;
        box.AnswerResult(1);
        prn::PrinterSetup s = setup(c.settings);
        EXPECT_FALSE(s.printLines(core::StringList({"tekst"})));
        ASSERT_EQ(box.Shown().size(), 1u) << c.settings;
        EXPECT_EQ(box.Shown()[0].caption + "|" + box.Shown()[0].text, c.box);
    }
}

TEST_F(PrintRoutine, ABlockThatCannotBeWrittenIsReportedOncePerJob)
{
    // A full disk: every write fails with ENOSPC.
    prn::PrinterSetup s = setup("LptPortNo=1\r\nLptDevice1=/dev/full\r\n");
    prn::PrinterBase::takeSettings(&s);
    core::StringList lines;
    for (int i = 0; i < 500; ++i)
        lines.add("wiersz numer " + std::to_string(i) + " tekstu do druku");
    hook.AnswerResult(1);
    auto target = prn::PrinterBase::createForFormat(3);
    EXPECT_TRUE(target->printLines(lines));
    EXPECT_EQ(shownBox(), expectedBox("Błąd zapisu do portu o numerze: 1", ENOSPC));

    // The same through a file: the target's fallback does not print the job again.
    const std::string doc = tmp.file("dlugi.dok");
    lines.saveToFile(doc);
    ui::ModalHook second;
    second.AnswerResult(1);
    EXPECT_TRUE(target->printFile(doc));
    EXPECT_EQ(second.Shown().size(), 1u);
}

TEST_F(PrintRoutine, EmptyOutputFileAppendsToTheDefaultPrintFileWithoutSettingsTags)
{
    const std::string cwd = core::GetCurrentDir();
    ASSERT_TRUE(core::SetCurrentDir(tmp.file("")));
    prn::PrinterSetup s = setup("LptPortNo=0\r\nLptPrnName=EPSON LQ Landscape\r\nPortrait=0\r\nLinesPerInch=8\r\n");
    writeAll("_PRNFILE.LPT", "A\r\n");
    EXPECT_TRUE(s.printLines(core::StringList({"B<B>"})));
    EXPECT_EQ(readAll("_PRNFILE.LPT"), "A\r\nB\x1b" "E\r\n");
    core::SetCurrentDir(cwd);
}
