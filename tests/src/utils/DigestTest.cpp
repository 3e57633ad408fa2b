// SHA-1 against the standard's vectors, Base64 against RFC 4648, and the byte array.
#include "core/CodePage.h"
#include "core/Exception.h"
#include "utils/Base64.h"
#include "utils/HashSHA1.h"
#include "utils/bytes_array.h"

#include <gtest/gtest.h>

#include <cstdio>

using varia::HashAlg;
using varia::HashSHA1;

namespace {

std::string hex(const bytes_array& bytes)
{
    std::string out;
    char buf[3];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

std::string decodeError(const std::string& text)
{
    try {
        decodeBase64(text);
    } catch (const core::Exception& e) {
        return e.message();
    }
    return "<no exception>";
}

const char* const kBadLength = "Łańcuch znaków do odkodowania ma nieprawidłową długość";
const char* const kBadChar = "Łańcuch znaków do odkodowania zawiera znaki niezgodne z formatem Base64";

} // namespace

TEST(HashSHA1, StandardVectors)
{
    struct Case {
        std::string message;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // 55 and 56 bytes: the padding just fits, and just does not.
        {std::string(55, 'x'), nullptr},
        {std::string(64, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        HashSHA1 h(c.message);
        if (c.digest) {
            EXPECT_EQ(hex(HashAlg::digestBytes(h.digest())), c.digest) << c.message.size();
        }
        // Byte by byte gives the same digest as at once.
        HashSHA1 inc;
        for (char ch : c.message.substr(0, 200))
            inc.update(&ch, 1);
        EXPECT_EQ(inc.digest(), HashSHA1(c.message.substr(0, 200)).digest());
    }
}

TEST(HashSHA1, DigestIsStableAndUpdateAfterItStartsAgain)
{
    HashSHA1 h("abc");
    const auto first = h.digest();
    EXPECT_EQ(h.digest(), first);
    h.update("abc", 3);
    EXPECT_EQ(h.digest(), first);
    EXPECT_EQ(HashAlg::digestSize(), 20);
}

TEST(HashSHA1, PasswordDigestIs28CharactersOfBase64)
{
    EXPECT_EQ(HashAlg::digestBase64(HashSHA1("abc").digest()), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    for (const std::string password : {"", "a", "tajne hasło", "Zażółć gęślą jaźń 1234567890"}) {
        const std::string digest = HashAlg::digestBase64(HashSHA1(core::toCp1250(password)).digest());
        EXPECT_EQ(digest.size(), 28u);
        EXPECT_EQ(digest.back(), '=');
    }
    // Polish letters are hashed as their Windows-1250 bytes, not as UTF-8.
    EXPECT_EQ(HashSHA1(core::toCp1250("ą")).digest(), HashSHA1("\xB9").digest());
    EXPECT_NE(HashSHA1(core::toCp1250("ą")).digest(), HashSHA1("ą").digest());
}

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(encodeBase64(bytes_array(std::string(plain))), coded);
        EXPECT_EQ(decodeBase64(coded).toText(), plain);
    }
    // Every byte value, and no line breaks however long.
    bytes_array all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<unsigned char>(i));
    for (int i = 0; i < 3; ++i)
        all.append(all);
    const std::string coded = encodeBase64(all);
    EXPECT_EQ(coded.find('\n'), std::string::npos);
    EXPECT_EQ(decodeBase64(coded), all);
}

TEST(Base64, MalformedTextIsRefused)
{
    EXPECT_EQ(decodeError("Zm9vY"), kBadLength);
    EXPECT_EQ(decodeError("=m9v"), kBadChar);
    EXPECT_EQ(decodeError("Zm 9"), kBadChar);
    EXPECT_EQ(decodeError("Zm9\n"), kBadChar);
    EXPECT_EQ(decodeError("Zm9-"), kBadChar);
    EXPECT_EQ(decodeError("Zm\xc4\x85"), kBadChar);
    // 76-character lines as mail writes them.
    const std::string longText = encodeBase64(bytes_array(std::string(100, 'x')));
    EXPECT_THROW(decodeBase64(longText.substr(0, 76) + "\r\n" + longText.substr(76)), core::Exception);
    EXPECT_EQ(decodeError(longText.substr(0, 76) + "\r\n" + longText.substr(76, 58)), kBadChar);
    // A fourth character after "=" in the third place is not examined.
    EXPECT_EQ(decodeBase64("Zg=A").toText(), "f");
}

TEST(Base64, BytesToText)
{
    bytes_array b;
    const unsigned char raw[] = {65, 9, 200, 13, 10, 0};
    b.appendRaw(raw, 6);
    EXPECT_EQ(bytesToText(b), "A\\x09Č\r\n\\x00");
}

TEST(BytesArray, TextAndNumbers)
{
    bytes_array b("AB");
    EXPECT_EQ(b.size(), 2u);
    const unsigned char raw[] = {65, 0, 66};
    bytes_array c;
    c.appendRaw(raw, 3);
    EXPECT_EQ(c.toText(), "A");
    EXPECT_EQ(bytes_array(std::string("x\0y", 3)).size(), 1u);
    bytes_array d;
    d.assign(b);
    d.append(b);
    EXPECT_EQ(d.toText(), "ABAB");
    d.fromText("123");
    EXPECT_EQ(d.toInt(), 123);
    d.fromText("$1F");
    EXPECT_EQ(d.toInt(), 31);
    d.fromText("12x");
    EXPECT_THROW(d.toInt(), core::EConvertError);
    d.fromText(nullptr);
    EXPECT_TRUE(d.empty());
}
