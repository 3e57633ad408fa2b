/*
 * Enciphers and deciphers short texts with one of three interchangeable algorithms picked by a
 * kind number. A lookup goes through one table, built at first use, that owns the cipher objects
 * and lends them out by reference. The two keyed ciphers share one byte shift; they turn the text
 * into Windows-1250 bytes before it and differ in how the resulting bytes become text again.
 */
#include "manager/config/CipherBase.h"

#include "core/CodePage.h"
#include "manager/config/Cp1250Text.h"
#include "manager/config/ConfigSettings.h"
#include "manager/config/VKException.h"
#include "utils/Base64.h"

namespace mng {

// --- the table ------------------------------------------------------------------------

CipherBase::Container::Container()
{
    // The rows below hold plain pointers into owned_. The objects live on the heap, so the
    // pointers survive any growth of the vector. Both keyed ciphers fetch their key here, so a bad
    // key setting raises out of this constructor.
    owned_.push_back(std::make_unique<CipherNone>());
    owned_.push_back(std::make_unique<CipherStandard>());
    owned_.push_back(std::make_unique<CipherStandardBase64>());
    rows_.push_back({0, owned_[0].get(), "Bez szyfrowania"});
    rows_.push_back({1, owned_[1].get(), "Standard"});
    rows_.push_back({2, owned_[2].get(), "Standard + Base64"});
}

CipherBase::Container::~Container() = default;

const CipherBase::CipherDescp& CipherBase::Container::find(int kind) const
{
    for (const CipherDescp& row : rows_)
        if (row.kind == kind)
            return row;
    throw VKEUnknownItem("Nieznany rodzaj algorytmu szyfrującego (rodzaj=" + std::to_string(kind) + ")",
                         "source\\vk_cipher", "CipherBase::Container::find", 0);
}

const CipherBase::Container& CipherBase::container()
{
    // Built once, on the first call, so the key read then stays in force until the process ends.
    // If the constructor raises, the next call tries again.
    static const Container table;
    return table;
}

const CipherBase& CipherBase::getCipher(int kind)
{
    return *container().find(kind).cipher;
}

// --- kind 1 ---------------------------------------------------------------------------

CipherStandard::CipherStandard() : CipherStandard(ConfigSettings::cipherKey()) {}

// Without a '#', find gives npos and substr keeps the whole key; "abc#def" gives "abc".
CipherStandard::CipherStandard(const std::string& key) : key_(key.substr(0, key.find('#')))
{
    if (key_.empty())  // a shift needs at least one key character
        key_ = ConfigSettings::defaultCipherKey();
}

namespace {

// One pass of the shift; sign +1 encodes, -1 decodes. Positions i count from 1 and enter
// modulo 256; texts shorter than the key start at the key position of their length.
std::string shift(const std::string& key, const std::string& in, int sign)
{
    const std::size_t L = key.size();
    const std::size_t n = in.size();
    // With key "ABC" the text "ab" starts at key index 2: 97+67-1=163, then the index wraps to 0
    // and 98+65-2=161. Decoding finds the same start because the length is unchanged: 163-67+1=97.
    std::size_t s = n < L ? n : 0;
    std::string out(n, '\0');
    for (std::size_t i = 1; i <= n; ++i) {
        int t = static_cast<unsigned char>(in[i - 1]);
        int k = static_cast<unsigned char>(key[s]);
        int pos = static_cast<int>(i % 256);
        int r = sign > 0 ? t + k - pos : t - k + pos;
        // r can be as low as -255, and % keeps the sign in C++, so 256 is added before the second
        // modulo.
        out[i - 1] = static_cast<char>(static_cast<unsigned char>(((r % 256) + 256) % 256));
        if (++s == L)
            s = 0;
    }
    return out;
}

}  // namespace

std::string CipherStandard::encodeBytes(const std::string& bytes) const
{
    return shift(key_, bytes, +1);
}

std::string CipherStandard::decodeBytes(const std::string& bytes) const
{
    return shift(key_, bytes, -1);
}

std::string CipherStandard::encode(const std::string& plain) const
{
    return cp1250ToText(encodeBytes(textToCp1250(plain)));
}

std::string CipherStandard::decode(const std::string& stored) const
{
    return cp1250ToText(decodeBytes(textToCp1250(stored)));
}

// --- kind 2 ---------------------------------------------------------------------------

std::string CipherStandardBase64::encode(const std::string& plain) const
{
    if (plain.empty())
        return {};
    std::string bytes = encodeBytes(textToCp1250(plain));
    // Base64 takes the shifted bytes directly, with no code page step between, so decode must undo
    // Base64 first and the shift second.
    return encodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
}

std::string CipherStandardBase64::decode(const std::string& stored) const
{
    if (stored.empty())
        return {};
    bytes_array raw = decodeBase64(stored);
    // Taken whole: a zero byte is part of the enciphered text, not its end.
    return cp1250ToText(decodeBytes(std::string(raw.begin(), raw.end())));
}

}  // namespace mng
