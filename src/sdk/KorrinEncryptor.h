#pragma once
// Encrypts and decrypts the content of encrypted stores. A frame is the
// 16-byte initialisation vector (fresh random bytes each time) followed by
// the AES-256-CBC ciphertext with PKCS#7 padding. The key is derived at
// first use with PBKDF2-HMAC-SHA1: the bundle identifier is the password,
// the hardware-address text followed by a random secret of this
// installation (kept in the keychain, made on first need) the salt. Without
// that secret every device that shows no hardware address would share a
// key. The frame carries no authentication: callers check what decrypts
// before they use it. Calls of all stores are serialised.

#include "sdk/KorrinLogSource.h"
#include "sdk/foundation/Value.h"

#include "platform/crypto/AesCbcCipher.h"

#include <mutex>
#include <optional>

class KorrinEncryptor final : public KorrinLogSource {
public:
    static constexpr size_t kVectorSize = 16;
    static constexpr size_t kKeySize = 32;
    static constexpr size_t kSecretSize = 32;
    static constexpr unsigned kKeyIterations = 10000;
    // The keychain item of the installation's secret.
    static constexpr char kSecretIdentifier[] = "[ENCRYPTOR]installation-secret";

    // The key is derived at first use.
    KorrinEncryptor() = default;
    // A fixed key of kKeySize bytes (tests).
    explicit KorrinEncryptor(Korrin::Foundation::Bytes key);

    // Nothing when the key or the random bytes cannot be had.
    std::optional<Korrin::Foundation::Bytes> encrypt(const Korrin::Foundation::Bytes& plain);
    // Nothing for a frame shorter than the vector, not whole blocks, or with
    // wrong padding.
    std::optional<Korrin::Foundation::Bytes> decrypt(const Korrin::Foundation::Bytes& frame);
    // Derives the key and makes both ciphers; logged on failure.
    bool initialize();

    // Bytes of the secure random source; nothing (logged) when it fails.
    static std::optional<Korrin::Foundation::Bytes> randomDataOfLength(size_t length);

    std::string getLogSourceTitle() const override { return "Encryptor"; }

private:
    // Under the lock.
    bool ready();
    bool initializeLocked();
    int deriveKey(Korrin::Foundation::Bytes& key);
    std::optional<Korrin::Foundation::Bytes> installationSecret();

    std::mutex m_lock;
    std::optional<Korrin::Foundation::Bytes> m_fixedKey;
    Platform::Crypto::AesCbcCipher m_encryptor;
    Platform::Crypto::AesCbcCipher m_decryptor;
};
