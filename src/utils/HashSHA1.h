#pragma once
// SHA-1 (FIPS 180-1). The text constructor hashes the bytes exactly as the string holds
// them: a password digest compatible with stored ones is taken of the Windows-1250 bytes,
// HashSHA1(core::toCp1250(password)); the outside login service wants the UTF-8 bytes.
#include "utils/HashAlg.h"

#include <cstdint>
#include <string_view>

namespace varia {

class HashSHA1 : public HashAlg {
public:
    HashSHA1();
    explicit HashSHA1(std::string_view bytes);

    void reset() override;
    void update(const void* bytes, int length) override;
    Digest digest() override;

private:
    void processBlock();

    Digest state_{};
    unsigned char block_[64]{};
    int blockFill_ = 0;
    std::uint32_t lengthHigh_ = 0;  // message length in bits, upper half
    std::uint32_t lengthLow_ = 0;
    bool finished_ = false;
};

} // namespace varia
