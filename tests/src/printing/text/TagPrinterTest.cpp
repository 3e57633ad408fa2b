// The tag parser with the printer's handler, and the text printer's conversion, written to
// the print file and compared byte for byte.
#include "../../../platform/print/PrintTestSupport.h"
#include "TextPrintSupport.h"
#include "printing/text/VkorLptPrinter.h"

#include <gtest/gtest.h>

using namespace textprint;

namespace {

// Bold on "\x1bB", off "\x1bb"; italic and underline codes in the file are never used.
std::string definitionFile(const PrintTemp& tmp)
{
    auto s = testSequences();
    s[12] = "\x1b" "B";
    s[11] = "\x1b" "b";
    s[13] = "\x1b" "4";
    std::string longBold = testSequences()[0];
    auto wide = testSequences();
    wide[12] = std::string(20, 'W');
    wide[2] = std::string("\x1bq\xb9", 3);
    const std::string f = tmp.file("test.dru");
    writeAll(f, "\x07\x07\x07" + record("LQ-TEST", s, 1024) + record("WIDE", wide, 1024));
    return f;
}

std::string printed(const PrintTemp& tmp, const std::string& printer, const std::vector<std::string>& pieces,
                    int outCodePage = 5)
{
    const std::string out = tmp.file("out.lpt");
    std::remove(out.c_str());
    {
        vkor_lpt_printer p(0, definitionFile(tmp), printer);
        p.setFileName(out);
        p.setInputCodePage(5);
        p.setOutputCodePage(outCodePage);
        for (const std::string& piece : pieces)
            p.write(bytes_array(piece));
    }
    return readAll(out);
}

}  // namespace

TEST(TagPrinter, TagsBecomeCodes)
{
    PrintTemp tmp;
    struct Case {
        std::vector<std::string> in;
        std::string out;
    } cases[] = {
        {{"a<B>b</B>"}, "a\x1b" "Bb\x1b" "b"},
        {{"x<<y"}, "x<y"},
        {{"x>y"}, "x>y"},
        {{"<>"}, ">"},
        {{"<ab<B>"}, "\x1b" "B"},
        {{"<<<B>"}, "<\x1b" "B"},
        {{"c<B", ">d"}, "c\x1b" "Bd"},
        {{"<27>", "<0x1B>", "<$1B>", "<65>"}, "\x1b\x1b\x1b" "A"},
        {{"[<300>|<-1>]"}, "[|]"},
        {{"<XYZ><b>"}, "XYZb"},
        {{"<I>i</I><U>u</U><N>"}, "iu"},
        {{"1<BR>2<EJECT>"}, "1\r\n2\f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(tmp, "lq-test", c.in), c.out) << c.in[0];
}

TEST(TagPrinter, BuiltInTableWithoutAPrinterModel)
{
    PrintTemp tmp;
    EXPECT_EQ(printed(tmp, "NO SUCH", {"a<B>b<BR>c<EJECT><CP12>"}), "ab\r\nc\f");
}

TEST(TagPrinter, SixteenBytesOfALongCodeAndPolishLettersInTheOutputCodePage)
{
    PrintTemp tmp;
    EXPECT_EQ(printed(tmp, "WIDE", {"<B>"}), std::string(16, 'W'));
    // ą is 185 in Windows-1250; code page 852 ("PL_LAT") has it at 165, also inside a code.
    const std::string in = iconvTo("CP1250", "Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻĆ");
    ASSERT_EQ(static_cast<unsigned char>(iconvTo("CP1250", "ą")[0]), 185);
    EXPECT_EQ(printed(tmp, "WIDE", {in}, 2), iconvTo("CP852", "Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻĆ"));
    EXPECT_EQ(printed(tmp, "WIDE", {"<NLQ1>"}, 2), std::string("\x1bq\xa5", 3));
    // Mazovia, by hand.
    EXPECT_EQ(printed(tmp, "WIDE", {in}, 1), "Za\xa7\xa2\x92\x8d g\x91\x9el\x86 ja\xa6\xa4 "
                                             "\x8f\x90\x9c\xa5\xa3\x98\xa0\xa1\x95");
}

TEST(TagPrinter, PortMinusOneDiscardsEverything)
{
    PrintTemp tmp;
    const std::string before = readAll("_PRNFILE.LPT");
    {
        vkor_lpt_printer p(-1);
        p.write(bytes_array(std::string(10000, 'x')));
        p.flush();
        EXPECT_FALSE(p.open());
        EXPECT_FALSE(p.writeFailed());
    }
    EXPECT_EQ(readAll("_PRNFILE.LPT"), before);
}
