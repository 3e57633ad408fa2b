/*
 * Serialises the five words of a digest as 20 bytes or as Base64 text.
 */
#include "utils/HashAlg.h"

#include "utils/Base64.h"

namespace varia {

bytes_array HashAlg::digestBytes(const Digest& digest)
{
    bytes_array out;
    out.reserve(20);
    // Shifts make the byte order independent of the host: 0x01020304 gives 01 02 03 04.
    for (std::uint32_t w : digest) {
        out.push_back(static_cast<unsigned char>(w >> 24));
        out.push_back(static_cast<unsigned char>(w >> 16));
        out.push_back(static_cast<unsigned char>(w >> 8));
        out.push_back(static_cast<unsigned char>(w));
    }
    return out;
}

std::string HashAlg::digestBase64(const Digest& digest)
{
    return encodeBase64(digestBytes(digest));
}

} // namespace varia
