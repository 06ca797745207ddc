/*
 * Wraps one OpenSSL AES-256-CBC context kept as an opaque pointer. Init creates and keys the
 * context once. Each Run then reloads only the IV and runs the whole message through update and
 * final.
 */
#include "platform/crypto/AesCbcCipher.h"

#include <climits>
#include <openssl/evp.h>

namespace Platform::Crypto {

namespace {

EVP_CIPHER_CTX* Context(void* context)
{
    return static_cast<EVP_CIPHER_CTX*>(context);
}

} // namespace

AesCbcCipher::~AesCbcCipher()
{
    EVP_CIPHER_CTX_free(Context(mContext));
}

int AesCbcCipher::Init(const uint8_t* key, size_t keySize, Direction direction)
{
    if (key == nullptr || keySize != kKeySize)
        return -1;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr)
        return -2;
    // The IV is left null here. Run supplies it for each message.
    if (EVP_CipherInit_ex(
            context, EVP_aes_256_cbc(), nullptr, key, nullptr, direction == kEncrypt ? 1 : 0)
        != 1) {
        EVP_CIPHER_CTX_free(context);
        return -3;
    }
    // The old context is replaced only after the new one is ready, so a failed Init keeps the
    // earlier cipher.
    EVP_CIPHER_CTX_free(Context(mContext));
    mContext = context;
    return 0;
}

int AesCbcCipher::Run(
    const uint8_t* iv, const uint8_t* input, size_t size, std::vector<uint8_t>& output)
{
    // Cleared first so every failure returns an empty output.
    output.clear();
    EVP_CIPHER_CTX* context = Context(mContext);
    // The bound keeps size plus one block within OpenSSL's int lengths.
    if (context == nullptr || iv == nullptr || (input == nullptr && size != 0)
        || size > INT_MAX - kBlockSize)
        return -1;
    // Passing -1 and null keeps the key and direction and resets only the IV.
    if (EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, iv, -1) != 1)
        return -2;
    // Padding can add a whole block. Encrypting 20 bytes gives 32, and 32 bytes gives 48.
    std::vector<uint8_t> buffer(size + kBlockSize);
    int written = 0;
    static const unsigned char kNothing = 0;
    // Empty input still passes a non-null pointer.
    if (EVP_CipherUpdate(
            context, buffer.data(), &written, size ? input : &kNothing, static_cast<int>(size))
        != 1)
        return -3;
    int last = 0;
    // On decryption, this fails when the padding is wrong or the input is not whole blocks.
    if (EVP_CipherFinal_ex(context, buffer.data() + written, &last) != 1)
        return -4;
    buffer.resize(static_cast<size_t>(written + last));
    output = std::move(buffer);
    return 0;
}

} // namespace Platform::Crypto
