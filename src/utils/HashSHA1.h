#pragma once
// SHA-1 (FIPS 180-1) from OpenSSL's libcrypto. The text constructor hashes the bytes exactly
// as the string holds them: a password digest compatible with stored ones is taken of the
// Windows-1250 bytes, HashSHA1(core::toCp1250(password)); the outside login service wants
// the UTF-8 bytes.
#include "utils/HashAlg.h"

#include <string_view>

struct evp_md_ctx_st;

namespace varia {

class HashSHA1 : public HashAlg {
public:
    HashSHA1();
    explicit HashSHA1(std::string_view bytes);
    ~HashSHA1() override;
    HashSHA1(const HashSHA1&) = delete;
    HashSHA1& operator=(const HashSHA1&) = delete;

    void reset() override;
    void update(const void* bytes, int length) override;
    Digest digest() override;

private:
    evp_md_ctx_st* context_ = nullptr;
    Digest result_{};
    bool finished_ = false;
};

} // namespace varia
