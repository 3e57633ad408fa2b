/*
 * Computes SHA-1 through an OpenSSL digest context that each object owns and reuses between
 * messages. The finished_ flag separates collecting data from holding a result: digest() sets it
 * and caches the words, and reset() clears it.
 */
#include "utils/HashSHA1.h"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

namespace varia {

namespace {

void check(int ok)
{
    if (ok != 1)
        throw std::runtime_error("SHA-1: błąd biblioteki libcrypto");
}

} // namespace

HashSHA1::HashSHA1() : context_(EVP_MD_CTX_new())
{
    if (!context_)
        throw std::bad_alloc();
    reset();
}

// Delegation completes the object first, so if update() throws, the destructor still frees the
// context.
HashSHA1::HashSHA1(std::string_view bytes) : HashSHA1()
{
    update(bytes.data(), static_cast<int>(bytes.size()));
}

HashSHA1::~HashSHA1()
{
    EVP_MD_CTX_free(context_);
}

void HashSHA1::reset()
{
    check(EVP_DigestInit_ex(context_, EVP_sha1(), nullptr));
    result_ = {};
    finished_ = false;
}

void HashSHA1::update(const void* bytes, int length)
{
    // Comes before the empty check, so even an empty update after digest() starts a new message.
    if (finished_)
        reset();
    if (!bytes || length <= 0)
        return;
    check(EVP_DigestUpdate(context_, bytes, static_cast<std::size_t>(length)));
}

HashAlg::Digest HashSHA1::digest()
{
    // A finalised context can't be finalised again without a new init, hence the cached result.
    if (finished_)
        return result_;
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    check(EVP_DigestFinal_ex(context_, bytes, &size));
    if (size != 20)
        throw std::runtime_error("SHA-1: nieoczekiwana długość skrótu");
    for (int w = 0; w < 5; ++w)
        result_[static_cast<std::size_t>(w)] = (std::uint32_t(bytes[4 * w]) << 24) |
                                               (std::uint32_t(bytes[4 * w + 1]) << 16) |
                                               (std::uint32_t(bytes[4 * w + 2]) << 8) | bytes[4 * w + 3];
    finished_ = true;
    return result_;
}

} // namespace varia
