/*
 * Fills a buffer from OpenSSL's RAND_bytes. A zero size succeeds without touching the buffer, and
 * sizes beyond int fail.
 */
#include "platform/crypto/SecureRandom.h"

#include <climits>
#include <openssl/rand.h>

namespace Platform::Crypto {

bool SecureRandom::Fill(uint8_t* buffer, size_t size)
{
    if (size == 0)
        return true;
    if (buffer == nullptr || size > INT_MAX)
        return false;
    return RAND_bytes(buffer, static_cast<int>(size)) == 1;
}

} // namespace Platform::Crypto
