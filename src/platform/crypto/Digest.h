#pragma once
// Message digests of byte strings (OpenSSL).

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform::Crypto {

class Digest {
public:
    using Md5Value = std::array<uint8_t, 16>;
    using Sha256Value = std::array<uint8_t, 32>;

    // A null `data` with `size` 0 is the empty input.
    static Md5Value Md5(const void* data, size_t size);
    static Sha256Value Sha256(const void* data, size_t size);
    // HMAC-SHA-256 of the data under the key (either may be empty).
    static Sha256Value HmacSha256(const void* key, size_t keySize, const void* data, size_t size);
};

} // namespace Platform::Crypto
