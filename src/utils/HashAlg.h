#pragma once
// An incremental message digest of five 32-bit words.
#include "utils/bytes_array.h"

#include <array>
#include <cstdint>
#include <string>

namespace varia {

class HashAlg {
public:
    using Digest = std::array<std::uint32_t, 5>;

    virtual ~HashAlg() = default;
    // Starts a new message.
    virtual void reset() = 0;
    // Adds bytes; after digest() it starts a new message first.
    virtual void update(const void* bytes, int length) = 0;
    // Finishes the message on the first call; later calls return the same digest.
    virtual Digest digest() = 0;

    static int digestSize() { return 20; }
    // Each word most significant byte first.
    static bytes_array digestBytes(const Digest& digest);
    // Base64 of the 20 bytes: always 28 characters, the last one "=".
    static std::string digestBase64(const Digest& digest);
};

} // namespace varia
