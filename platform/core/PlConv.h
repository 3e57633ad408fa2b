#pragma once
// Conversion of the Polish letters between the 8-bit code pages of older systems, one byte
// at a time; every other byte passes unchanged. Also whole texts between UTF-8 and any of
// these code pages, for files written in them.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class PlConv {
public:
    enum CodePage { PL_NRM = 0, PL_MAZ = 1, PL_LAT = 2, PL_DHN = 3, PL_ISO = 4, PL_WIN = 5, PL_ISO2 = 6 };

    PlConv(int from, int to);

    // Does nothing for PL_NRM or the current source.
    void setFrom(int from);
    void setTo(int to);
    int getFrom() const { return from_; }
    int getTo() const { return to_; }

    unsigned char convertChar(unsigned char c) const;
    // In place, up to the terminating zero.
    void convert(char* buffer) const;
    // In place, a fixed buffer of the given length (zeros included).
    void convert(char* buffer, std::size_t length) const;
    std::string convert(std::string_view bytes) const;
    static void convertText(char* buffer, int from, int to);

    // "PL_NRM", "PL_MAZ", ...; unknown numbers give "PL_MAZ".
    static std::string codePageName(int cp);
    // Exact (case-sensitive) tag; unknown tags give PL_MAZ.
    static int codePageOf(std::string_view tag);

    // UTF-8 → bytes of the code page; characters it lacks become '?' (PL_NRM writes the
    // Polish letters as their base letters).
    static std::string fromUtf8(std::string_view utf8, int cp);
    // Bytes of the code page → UTF-8 (Mazovia and DHN over IBM 437, PL_LAT = IBM 852).
    static std::string toUtf8(std::string_view bytes, int cp);

private:
    void build();
    int from_;
    int to_;
    unsigned char table_[128];
};

} // namespace core
