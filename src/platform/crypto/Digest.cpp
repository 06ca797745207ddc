/*
 * Computes MD5, SHA-256 and HMAC-SHA-256 through OpenSSL into fixed-size arrays. Null inputs are
 * swapped for the address of a static byte, so OpenSSL never receives a null pointer.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace Platform::Crypto {

namespace {

// N must equal the digest size of the method: 16 for MD5 and 32 for SHA-256.
template <size_t N>
std::array<uint8_t, N> Compute(const EVP_MD* method, const void* data, size_t size)
{
    std::array<uint8_t, N> value {};
    static const unsigned char kNothing = 0;
    unsigned length = 0;
    // Null data is hashed as an empty message.
    EVP_Digest(data != nullptr ? data : &kNothing, data != nullptr ? size : 0, value.data(),
        &length, method, nullptr);
    return value;
}

} // namespace

Digest::Md5Value Digest::Md5(const void* data, size_t size)
{
    return Compute<16>(EVP_md5(), data, size);
}

Digest::Sha256Value Digest::Sha256(const void* data, size_t size)
{
    return Compute<32>(EVP_sha256(), data, size);
}

Digest::Sha256Value Digest::HmacSha256(
    const void* key, size_t keySize, const void* data, size_t size)
{
    static const unsigned char kNothing = 0;
    Sha256Value value {};
    unsigned int length = 0;
    // Null key or data pointers are replaced by kNothing, so HMAC never receives a null pointer.
    HMAC(EVP_sha256(), key != nullptr ? key : &kNothing, int(keySize),
        data != nullptr ? static_cast<const unsigned char*>(data) : &kNothing, size, value.data(),
        &length);
    return value;
}

} // namespace Platform::Crypto
