#pragma once
// Bytes from the host's cryptographically secure random source (OpenSSL's
// generator, seeded by the kernel). Not the game's shared generator: these
// bytes must not be predictable or repeatable. Thread-safe.

#include <cstddef>
#include <cstdint>

namespace Platform::Crypto {

class SecureRandom {
public:
    // Fills `size` bytes; false when the source fails.
    static bool Fill(uint8_t* buffer, size_t size);
};

} // namespace Platform::Crypto
