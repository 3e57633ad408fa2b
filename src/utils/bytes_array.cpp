#include "utils/bytes_array.h"

#include "core/Convert.h"

#include <cstring>

bytes_array::bytes_array(const char* zeroTerminated)
{
    fromText(zeroTerminated);
}

bytes_array::bytes_array(const std::string& text)
{
    const auto end = text.find('\0');
    const std::size_t n = end == std::string::npos ? text.size() : end;
    insert(this->end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void bytes_array::assign(const bytes_array& other)
{
    if (&other != this)
        std::vector<unsigned char>::assign(other.begin(), other.end());
}

void bytes_array::fromText(const char* zeroTerminated)
{
    clear();
    if (zeroTerminated)
        appendRaw(zeroTerminated, static_cast<int>(std::strlen(zeroTerminated)));
}

void bytes_array::append(const bytes_array& other)
{
    const bytes_array copy = &other == this ? other : bytes_array();
    const bytes_array& src = &other == this ? copy : other;
    insert(end(), src.begin(), src.end());
}

void bytes_array::appendRaw(const void* bytes, int count)
{
    if (!bytes || count <= 0)
        return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    insert(end(), p, p + count);
}

std::string bytes_array::toText() const
{
    std::string out;
    for (unsigned char b : *this) {
        if (b == 0)
            break;
        out += static_cast<char>(b);
    }
    return out;
}

int bytes_array::toInt() const
{
    return core::StrToInt(std::string_view(reinterpret_cast<const char*>(data()), size()));
}
