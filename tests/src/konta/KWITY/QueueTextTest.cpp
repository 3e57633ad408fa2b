// Texts of the cash-desk queue: a fixed field of 250 characters in the queue's code page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Files.h"
#include "data/Params.h"
#include "konta/KWITY/PLConv.h"

namespace fs = std::filesystem;

namespace {

// Each test gets an emptied folder named after itself, so settings written by one test cannot
// reach another. With no VELMORA.INI in it, the converter works with its defaults.
struct QueueText : ::testing::Test {
    QueueText()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        folder = fs::path(tmp ? tmp : "/tmp") / "queue_text" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
    }
    ~QueueText() override { core::SetProgramSettings({}); }
    fs::path folder;
};

std::string bytesOf(const data::Param& p) { return p.Value().toString(); }

}  // namespace

TEST_F(QueueText, PolishLettersGoToCodePageTwoPaddedTo250)
{
    kwity::PLConv conv;
    EXPECT_EQ(conv.targetPage(), 2);
    data::Param p("NAZWA");
    // The text is seven bytes in UTF-8 but four in the target page, one for each letter. The
    // padding is counted after the conversion, so 4 + 246 = 250.
    conv.setParam("Łódź", p);
    const std::string b = bytesOf(p);
    ASSERT_EQ(b.size(), 250u);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 157);
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 162);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), 100);
    EXPECT_EQ(static_cast<unsigned char>(b[3]), 171);
    EXPECT_EQ(b.substr(4), std::string(246, ' '));
    // A parameter without a type becomes ftString, while one that already has a type keeps it, as
    // the next test shows with ftFixedChar.
    EXPECT_EQ(p.DataType(), data::FieldType::ftString);
}

TEST_F(QueueText, ALongTextIsCutAndAReusedBufferKeepsNothingOfTheLastText)
{
    // Written before the converter is made, so that it starts with page 5 instead of the default
    // 2.
    std::ofstream(folder / "VELMORA.INI") << "[KOLEJKA]\nPAGE_CODE_WYS=5\n";
    kwity::PLConv conv;
    data::Param p("OPIS");
    p.SetDataType(data::FieldType::ftFixedChar);
    // The text has 251 characters: 249, then ą at index 249, then b. Conversion has to come before
    // the cut. Cutting the UTF-8 bytes at 250 would split the two-byte ą and lose its code.
    conv.setParam(std::string(249, 'a') + "ąb", p);
    std::string b = bytesOf(p);
    ASSERT_EQ(b.size(), 250u);
    EXPECT_EQ(static_cast<unsigned char>(b[249]), 0xB9);  // ą in Windows-1250, then cut
    EXPECT_EQ(p.DataType(), data::FieldType::ftFixedChar);

    // The same converter and parameter are used again after a full-length text, so any byte that
    // is not overwritten with a space would show up as a leftover a.
    conv.setParam("x", p);
    b = bytesOf(p);
    EXPECT_EQ(b, "x" + std::string(249, ' '));
}
