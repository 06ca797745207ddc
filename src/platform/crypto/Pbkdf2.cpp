/*
 * Derives a PBKDF2-HMAC-SHA1 key through OpenSSL after rejecting inputs that its int parameters
 * cannot carry. The output is built in a local buffer and moved into `key` only on success.
 */
#include "platform/crypto/Pbkdf2.h"

#include <climits>
#include <openssl/evp.h>

namespace Platform::Crypto {

int Pbkdf2::DeriveHmacSha1(const std::string& password, const std::vector<uint8_t>& salt,
    unsigned iterations, size_t length, std::vector<uint8_t>& key)
{
    key.clear();
    if (iterations == 0 || iterations > INT_MAX || length == 0 || length > INT_MAX
        || password.size() > INT_MAX || salt.size() > INT_MAX)
        return -1;
    std::vector<uint8_t> derived(length);
    // An empty vector's data() may be null, so this one-byte static supplies a non-null salt
    // pointer while the length passed stays 0.
    static const unsigned char kNoSalt = 0;
    const int done = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
        salt.empty() ? &kNoSalt : salt.data(), static_cast<int>(salt.size()),
        static_cast<int>(iterations), EVP_sha1(), static_cast<int>(length), derived.data());
    if (done != 1)
        return -1;
    key = std::move(derived);
    return 0;
}

} // namespace Platform::Crypto
