#pragma once
// Password-based key derivation (PBKDF2 with HMAC-SHA1, OpenSSL).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Crypto {

class Pbkdf2 {
public:
    // Fills `key` with `length` bytes derived from the password and salt;
    // returns 0, or -1 when the derivation fails (a zero iteration count or
    // length included), leaving `key` empty.
    static int DeriveHmacSha1(const std::string& password, const std::vector<uint8_t>& salt,
        unsigned iterations, size_t length, std::vector<uint8_t>& key);
};

} // namespace Platform::Crypto
