#pragma once
// Shared by the text-printer tests: definition files built byte by byte, files read whole,
// expected bytes through iconv.
#include <cstdio>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace textprint {

// One printer record: the name field, then the sequences as length byte and bytes.
inline std::string record(const std::string& name, const std::vector<std::string>& seqs, int size)
{
    std::string r = name.substr(0, 32);
    r.resize(32, '\0');
    for (const std::string& s : seqs)
    {
        r += char(static_cast<unsigned char>(s.size()));
        r += s;
    }
    r.resize(std::size_t(size), '\0');
    return r;
}

inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// UTF-8 text in the named code page, as iconv writes it.
inline std::string iconvTo(const char* codePage, const std::string& utf8)
{
    iconv_t cd = iconv_open(codePage, "UTF-8");
    if (cd == iconv_t(-1))
        throw std::runtime_error(std::string("iconv: ") + codePage);
    std::string in = utf8, out(in.size() * 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == std::size_t(-1))
        throw std::runtime_error("iconv failed");
    out.resize(out.size() - ol);
    return out;
}

// The sequences of a test printer: each a few recognisable bytes.
inline std::vector<std::string> testSequences()
{
    std::vector<std::string> s;
    for (int i = 0; i < 19; ++i)
        s.push_back(std::string("\x1b") + char('a' + i));
    return s;
}

}  // namespace textprint
