#include "utils/HashSHA1.h"

namespace varia {

namespace {

std::uint32_t rol(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

} // namespace

HashSHA1::HashSHA1()
{
    reset();
}

HashSHA1::HashSHA1(std::string_view bytes)
{
    reset();
    update(bytes.data(), static_cast<int>(bytes.size()));
}

void HashSHA1::reset()
{
    state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    blockFill_ = 0;
    lengthHigh_ = 0;
    lengthLow_ = 0;
    finished_ = false;
}

void HashSHA1::update(const void* bytes, int length)
{
    if (finished_)
        reset();
    if (!bytes || length <= 0)
        return;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < length; ++i) {
        block_[blockFill_++] = p[i];
        lengthLow_ += 8;
        if (lengthLow_ == 0)
            ++lengthHigh_;
        if (blockFill_ == 64)
            processBlock();
    }
}

HashAlg::Digest HashSHA1::digest()
{
    if (!finished_) {
        const std::uint32_t hi = lengthHigh_, lo = lengthLow_;
        block_[blockFill_++] = 0x80;
        if (blockFill_ > 56) {
            while (blockFill_ < 64)
                block_[blockFill_++] = 0;
            processBlock();
        }
        while (blockFill_ < 56)
            block_[blockFill_++] = 0;
        for (int i = 0; i < 4; ++i)
            block_[56 + i] = static_cast<unsigned char>(hi >> (24 - 8 * i));
        for (int i = 0; i < 4; ++i)
            block_[60 + i] = static_cast<unsigned char>(lo >> (24 - 8 * i));
        blockFill_ = 64;
        processBlock();
        finished_ = true;
    }
    return state_;
}

void HashSHA1::processBlock()
{
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (std::uint32_t(block_[4 * t]) << 24) | (std::uint32_t(block_[4 * t + 1]) << 16) |
               (std::uint32_t(block_[4 * t + 2]) << 8) | std::uint32_t(block_[4 * t + 3]);
    for (int t = 16; t < 80; ++t)
        w[t] = rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const std::uint32_t temp = rol(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rol(b, 30);
        b = a;
        a = temp;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    blockFill_ = 0;
}

} // namespace varia
