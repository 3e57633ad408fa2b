/*
 * Checks the ciphers behind CipherBase: the key-driven byte shift, its Base64 form and the lookup
 * by kind. Round trips cover all three kinds, while fixed answers pin the stored form, which a
 * round trip alone would not notice changing. The key comes from a built-in default or an
 * environment variable, and wrong settings, malformed text and unknown kinds must raise.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/CodePage.h"
#include "core/Exception.h"
#include "manager/config/CipherBase.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/VKException.h"

using namespace mng;

namespace {
// Repeats A to Z up to the wanted length.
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
    // The lengths 90, 91 and 92 lie around the key length of 91, and 300 passes the point where
    // the byte counter wraps at 256.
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
    // Gives the characters 33 to 124 without '#', which would end the key: i = 1 gives 34 and i =
    // 2 gives 36.
    for (int i = 0; i < 91; ++i)
        key += char(33 + i + (33 + i >= '#'));
    CipherStandard c(key);
    auto k = [&](std::size_t pos) { return (unsigned char)key[pos]; };
    // Zero bytes leave only key minus position in the result, so each output byte tells which key
    // character was used.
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
    // Byte 255 uses key position 73 (255 - 2 * 91), with nothing subtracted.
    EXPECT_EQ((unsigned char)e300[255], k(255 % 91));  // i = 256 enters as 0
    EXPECT_EQ(c.decodeBytes(e300), z300);
}

TEST(CipherTest, KnownAnswersOfASmallKey)
{
    // Worked out by hand from the shift: key "ABC" (65, 66, 67), R[i] = T[i] + K[s] - i.
    // "ab" is shorter than the key, so it starts at key position 2 ('C') and wraps to 'A'.
    const CipherStandard c("ABC");
    // 'a' gives 97 + 67 - 1 = 163 (A3), then 'b' gives 98 + 65 - 2 = 161 (A1).
    EXPECT_EQ(c.encodeBytes("ab"), "\xA3\xA1");
    // Not shorter than the key, so it starts at 'A': 97 + 65 - 1 = 161 (A1). The fourth byte wraps
    // to 'A' again: 100 + 65 - 4 = 161.
    EXPECT_EQ(c.encodeBytes("abcd"), "\xA1\xA2\xA3\xA1");
    EXPECT_EQ(c.decodeBytes("\xA1\xA2\xA3\xA1"), "abcd");
    const CipherStandardBase64 b("ABC");
    EXPECT_EQ(b.encode("abcd"), "oaKjoQ==");
    EXPECT_EQ(b.decode("oaKjoQ=="), "abcd");
    // A '#' ends the key.
    EXPECT_EQ(CipherStandard("ABC#xyz").encodeBytes("abcd"), c.encodeBytes("abcd"));
}

TEST(CipherTest, KeySettingInForceOrRefused)
{
    std::string other = ConfigSettings::defaultCipherKey();
    // Swapping two characters keeps the length and the character set, so the key stays valid.
    std::swap(other[0], other[1]);
    setenv("VELMORA_CIPHER_KEY", other.c_str(), 1);
    EXPECT_EQ(ConfigSettings::cipherKey(), other);
    // The setting is the key: another key gives another stored form.
    EXPECT_EQ(CipherStandard().encodeBytes(std::string(91, 'x')), CipherStandard(other).encodeBytes(std::string(91, 'x')));
    EXPECT_NE(CipherStandard().encodeBytes(std::string(91, 'x')),
              CipherStandard(ConfigSettings::defaultCipherKey()).encodeBytes(std::string(91, 'x')));
    // In turn: empty, one too short, one too long, and two of the right length with a forbidden
    // character. An empty setting is refused, not taken as unset.
    for (std::string bad : {std::string(), other.substr(1), other + "x", "#" + other.substr(1),
                            other.substr(1) + "\x7F"}) {
        setenv("VELMORA_CIPHER_KEY", bad.c_str(), 1);
        EXPECT_THROW(ConfigSettings::check(), VKEDefault) << bad.size();
        EXPECT_THROW(CipherStandard(), VKEDefault);
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // last bad key.
    unsetenv("VELMORA_CIPHER_KEY");
    EXPECT_NO_THROW(ConfigSettings::check());
    EXPECT_EQ(ConfigSettings::cipherKey(), ConfigSettings::defaultCipherKey());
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
        // Five characters are not a multiple of four; "abc!" below has a valid length but a
        // foreign character.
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
        // Kinds 0 to 2 exist, so 3 is the first unknown one.
        CipherBase::getCipher(3);
        FAIL();
    } catch (const VKEUnknownItem& e) {
        EXPECT_EQ(e.getMessage(), "Nieznany rodzaj algorytmu szyfrującego (rodzaj=3)");
        EXPECT_EQ(e.className(), "VKEUnknownItem");
        EXPECT_EQ(e.getFunction(), "CipherBase::Container::find");
    }
}
