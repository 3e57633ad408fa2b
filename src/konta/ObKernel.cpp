#include "konta/ObKernel.h"

#include "core/Text.h"

namespace konta {

// Positions count characters, not bytes.
std::string WstawCo(std::string tekst, const std::string& separator, int co, int limit) {
    std::u32string t = core::toU32(tekst);
    const std::u32string sep = core::toU32(separator);
    const std::size_t dlugosc = t.size();
    int licznik = 0;
    int wstawione = 0;
    for (std::size_t i = 1; i <= dlugosc; ++i) {
        ++licznik;
        if (licznik == co && (limit < 0 || wstawione < limit)) {
            t.insert(i, sep);
            licznik = 0;
            ++wstawione;
        }
    }
    return core::fromU32(t);
}

}  // namespace konta
