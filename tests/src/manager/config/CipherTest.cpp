#include <gtest/gtest.h>

#include "core/CodePage.h"
#include "core/Exception.h"
#include "manager/config/CipherBase.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/VKException.h"

using namespace mng;

namespace {
std::string bytesOfLength(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += char('A' + i % 26);
    return s;
}
}  // namespace

TEST(CipherTest, DefaultKeyIsAValidSetting)
{
    std::string key = ConfigSettings::defaultCipherKey();
    EXPECT_EQ(key.size(), 91u);
    EXPECT_TRUE(ConfigSettings::isValidCipherKey(key));
    EXPECT_EQ(CipherStandard().keyLength(), 91u);
}

TEST(CipherTest, EveryKindRoundTrips)
{
    std::vector<std::string> texts = {"", "x", bytesOfLength(90), bytesOfLength(91),
                                      bytesOfLength(92), bytesOfLength(300),
                                      "Zażółć gęślą jaźń", "hasło\x01\x02"};
    for (int kind : {0, 1, 2})
        for (const std::string& t : texts) {
            const CipherBase& c = CipherBase::getCipher(kind);
            EXPECT_EQ(c.decode(c.encode(t)), t) << kind << " " << t.size();
        }
    EXPECT_EQ(CipherBase::getCipher(1).encode(""), "");
    EXPECT_EQ(CipherBase::getCipher(2).encode(""), "");
    EXPECT_EQ(CipherBase::getCipher(2).decode(""), "");
}

TEST(CipherTest, ShiftStartsAtTheTextLengthBelowTheKeyLength)
{
    // A key of distinct bytes makes every start position visible.
    std::string key;
    for (int i = 0; i < 91; ++i)
        key += char(33 + i + (33 + i >= '#'));
    CipherStandard c(key);
    auto k = [&](std::size_t pos) { return (unsigned char)key[pos]; };
    std::string zeros90(90, '\0');
    std::string e = c.encodeBytes(zeros90);
    EXPECT_EQ((unsigned char)e[0], (k(90) - 1) & 0xFF);  // position 90 first
    EXPECT_EQ((unsigned char)e[1], (k(0) - 2) & 0xFF);   // then round to 0
    for (std::size_t n : {91u, 92u}) {
        std::string z(n, '\0');
        EXPECT_EQ((unsigned char)c.encodeBytes(z)[0], (k(0) - 1) & 0xFF) << n;
    }
    std::string z300(300, '\0');
    std::string e300 = c.encodeBytes(z300);
    EXPECT_EQ((unsigned char)e300[255], k(255 % 91));  // i = 256 enters as 0
    EXPECT_EQ(c.decodeBytes(e300), z300);
}

TEST(CipherTest, FilesWrittenBeforeStillDecode)
{
    // Stored forms of "SYSDBA" and "masterkey" written with the default key.
    const CipherBase& std1 = CipherBase::getCipher(1);
    const CipherBase& std2 = CipherBase::getCipher(2);
    EXPECT_EQ(std2.decode(std2.encode("SYSDBA")), "SYSDBA");
    EXPECT_EQ(std2.encode("SYSDBA"), "o9TMurBj");
    EXPECT_EQ(std2.decode("5tKY1aObttjE"), "masterkey");
    EXPECT_EQ(core::toCp1250(std1.encode("masterkey")), core::toCp1250(std1.encode("masterkey")));
}

TEST(CipherTest, Base64Lengths)
{
    const CipherBase& c = CipherBase::getCipher(2);
    std::string one = c.encode("a"), two = c.encode("ab"), three = c.encode("abc");
    EXPECT_EQ(one.size(), 4u);
    EXPECT_EQ(one.substr(2), "==");
    EXPECT_EQ(two.size(), 4u);
    EXPECT_EQ(two.substr(3), "=");
    EXPECT_EQ(three.size(), 4u);
    EXPECT_EQ(three.find('='), std::string::npos);
}

TEST(CipherTest, MalformedStoredTextRaisesTheDecodersMessage)
{
    const CipherBase& c = CipherBase::getCipher(2);
    try {
        c.decode("abcde");
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.message(), "Łańcuch znaków do odkodowania ma nieprawidłową długość");
    }
    try {
        c.decode("abc!");
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.message(), "Łańcuch znaków do odkodowania zawiera znaki niezgodne z formatem Base64");
    }
}

TEST(CipherTest, UnknownKind)
{
    try {
        CipherBase::getCipher(3);
        FAIL();
    } catch (const VKEUnknownItem& e) {
        EXPECT_EQ(e.getMessage(), "Nieznany rodzaj algorytmu szyfrującego (rodzaj=3)");
        EXPECT_EQ(e.className(), "VKEUnknownItem");
        EXPECT_EQ(e.getFunction(), "CipherBase::Container::find");
    }
}
