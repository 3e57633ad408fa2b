#include "printing/text/DokText.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Files.h"
#include "core/Text.h"

#include <cerrno>
#include <fstream>
#include <iterator>

namespace prn::dok {

namespace {
constexpr char32_t kPrivate = 0xF700;
bool kept(unsigned char b) { return b == 0 || b == '\r' || b == '\n'; }
}  // namespace

std::string toText(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes)
    {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = core::cp1250Char(b);
        if (kept(b))
            c = kPrivate + b;
        else if (c == 0xFFFD)
            c = b;
        core::utf8Append(out, c);
    }
    return out;
}

std::string toBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size();)
    {
        const auto b = static_cast<unsigned char>(text[p]);
        if (b < 0x80)
        {
            out += char(b);
            ++p;
            continue;
        }
        const std::size_t start = p;
        const char32_t c = core::utf8Next(text, p);
        if (c >= kPrivate && c < kPrivate + 0x20 && kept(static_cast<unsigned char>(c - kPrivate)))
            out += char(c - kPrivate);
        else if (c >= 0x80 && c < 0xA0 && core::cp1250Char(static_cast<unsigned char>(c)) == 0xFFFD)
            out += char(c);
        else
            out += core::toCp1250(text.substr(start, p - start));
    }
    return out;
}

std::string fileToText(std::string_view bytes)
{
    std::string out;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t eol = bytes.find("\r\n", from);
        out += toText(bytes.substr(from, eol == std::string_view::npos ? std::string_view::npos : eol - from));
        if (eol == std::string_view::npos)
            break;
        out += '\n';
        from = eol + 2;
    }
    return out;
}

std::string textToFile(std::string_view text)
{
    std::string out;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t eol = text.find('\n', from);
        out += toBytes(text.substr(from, eol == std::string_view::npos ? std::string_view::npos : eol - from));
        if (eol == std::string_view::npos)
            break;
        out += "\r\n";
        from = eol + 1;
    }
    return out;
}

std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size())
    {
        const std::size_t eol = text.find('\n', from);
        if (eol == std::string_view::npos)
        {
            out.emplace_back(text.substr(from));
            break;
        }
        out.emplace_back(text.substr(from, eol - from));
        from = eol + 1;
    }
    return out;
}

std::string loadFile(const std::string& path)
{
    std::ifstream in(core::nativePath(path), std::ios::binary);
    if (!in)
        throw core::EInOutError("Nie można otworzyć pliku '" + path + "': " + core::SysErrorMessage(errno), errno);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw core::EInOutError("Błąd odczytu pliku '" + path + "'", EIO);
    return fileToText(bytes);
}

void saveFile(const std::string& path, std::string_view text)
{
    // A fresh file renamed over the old one: a failed write keeps the old text.
    core::writeFileBytes(path, textToFile(text));
}

}  // namespace prn::dok
