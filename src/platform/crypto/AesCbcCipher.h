#pragma once
// One AES-256 cipher in CBC mode with PKCS#7 padding (OpenSSL), set up once
// with its key and direction and then run on whole messages, each with its
// own initialisation vector. Not thread-safe: callers serialise their use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Crypto {

class AesCbcCipher {
public:
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kBlockSize = 16;
    enum Direction { kEncrypt, kDecrypt };

    AesCbcCipher() = default;
    ~AesCbcCipher();
    AesCbcCipher(const AesCbcCipher&) = delete;
    AesCbcCipher& operator=(const AesCbcCipher&) = delete;

    // 0, or a negative status when the key is not kKeySize bytes or the
    // cipher cannot be made.
    int Init(const uint8_t* key, size_t keySize, Direction direction);
    bool IsReady() const { return mContext != nullptr; }
    // Resets the cipher with the kBlockSize-byte `iv` and runs it over the
    // whole input into `output`; 0, or a negative status (not set up, bad
    // vector, or on decryption an input that is not whole blocks or whose
    // padding is wrong), leaving `output` empty.
    int Run(const uint8_t* iv, const uint8_t* input, size_t size, std::vector<uint8_t>& output);

private:
    void* mContext = nullptr;
};

} // namespace Platform::Crypto
