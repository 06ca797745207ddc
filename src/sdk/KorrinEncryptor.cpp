/*
 * Encrypts frames with a key that is either fixed (tests) or derived from the bundle identifier,
 * the hardware-address text and a per-installation keychain secret. Both ciphers are built lazily
 * from that key. Each public call takes the one mutex, then calls ready(), which initialises again
 * whenever a cipher is not ready, so a failed derivation is retried on the next call.
 */
#include "sdk/KorrinEncryptor.h"

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"
#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinKeychainWrapper.h"
#include "sdk/KorrinLog.h"

using Korrin::Foundation::Bytes;
using Platform::Crypto::AesCbcCipher;

namespace {

// One group name for every keychain read, existence check and write, so all three address the same
// item.
const std::string kDefaultGroup;

} // namespace

KorrinEncryptor::KorrinEncryptor(Bytes key)
    : m_fixedKey(std::move(key))
{
}

std::optional<Bytes> KorrinEncryptor::randomDataOfLength(size_t length)
{
    Bytes bytes(length);
    // The buffer is returned only when Fill reports success; otherwise the failure is logged and
    // nothing is returned.
    if (Platform::Crypto::SecureRandom::Fill(bytes.data(), bytes.size()))
        return bytes;
    KorrinLog::getComponent()->writeWithTitle(
        KorrinLog::kLevelError, "Encryptor", "Can't generate random bytes");
    return std::nullopt;
}

std::optional<Bytes> KorrinEncryptor::installationSecret()
{
    if (auto secret
        = KorrinKeychainWrapper::readDataWithIdentifier(kSecretIdentifier, kDefaultGroup))
        return secret;
    // If the item exists but can't be read, a fresh secret would give a different key and earlier
    // frames could no longer be decrypted, so nothing is returned instead.
    if (KorrinKeychainWrapper::existsWithIdentifier(kSecretIdentifier, kDefaultGroup))
        return std::nullopt;
    std::optional<Bytes> secret = randomDataOfLength(kSecretSize);
    // A new secret is used only once it is stored; otherwise the next run would derive a different
    // key.
    if (!secret || !KorrinKeychainWrapper::writeData(*secret, kSecretIdentifier, kDefaultGroup))
        return std::nullopt;
    return secret;
}

// 0, or the failing step's status.
int KorrinEncryptor::deriveKey(Bytes& key)
{
    // A fixed key skips the environment and the keychain entirely.
    if (m_fixedKey) {
        key = *m_fixedKey;
        return 0;
    }
    const std::shared_ptr<KorrinApplicationEnvironment> environment
        = KorrinApplicationEnvironment::getComponent();
    // -2 and -3 are this method's own codes for a missing environment and a missing secret; any
    // other non-zero status comes from the PBKDF2 call.
    if (environment == nullptr)
        return -2;
    const std::optional<Bytes> secret = installationSecret();
    if (!secret)
        return -3;
    const std::string address = environment->getMACAddress();
    // An address text of n bytes gives a salt of n + kSecretSize bytes, the address first.
    Bytes salt(address.begin(), address.end());
    salt.insert(salt.end(), secret->begin(), secret->end());
    return Platform::Crypto::Pbkdf2::DeriveHmacSha1(
        environment->getApplicationBundleId(), salt, kKeyIterations, kKeySize, key);
}

bool KorrinEncryptor::initialize()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return initializeLocked();
}

bool KorrinEncryptor::initializeLocked()
{
    Bytes key;
    KorrinLog* log = KorrinLog::getComponent();
    if (const int status = deriveKey(key)) {
        log->write(KorrinLog::kLevelFatal, this, "Unable to create AES key for password, status %d",
            status);
        return false;
    }
    if (const int status = m_encryptor.Init(key.data(), key.size(), AesCbcCipher::kEncrypt)) {
        log->write(KorrinLog::kLevelFatal, this,
            "KorrinEncryptor: Can't create encryptor, status %d", status);
        return false;
    }
    if (const int status = m_decryptor.Init(key.data(), key.size(), AesCbcCipher::kDecrypt)) {
        log->write(KorrinLog::kLevelFatal, this,
            "KorrinEncryptor: Can't create decryptor, status %d", status);
        return false;
    }
    return true;
}

bool KorrinEncryptor::ready()
{
    // Initialisation runs only when a cipher is not ready, so after a failure every call retries
    // the derivation and its keychain access.
    return (m_encryptor.IsReady() && m_decryptor.IsReady()) || initializeLocked();
}

std::optional<Bytes> KorrinEncryptor::encrypt(const Bytes& plain)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!ready())
        return std::nullopt;
    // Each frame gets its own random vector, put in front so decrypt reads it back from the first
    // kVectorSize bytes; 20 plain bytes pad to 32 of ciphertext, a 48-byte frame.
    std::optional<Bytes> frame = randomDataOfLength(kVectorSize);
    Bytes cipher;
    if (!frame || m_encryptor.Run(frame->data(), plain.data(), plain.size(), cipher) != 0)
        return std::nullopt;
    frame->insert(frame->end(), cipher.begin(), cipher.end());
    return frame;
}

std::optional<Bytes> KorrinEncryptor::decrypt(const Bytes& frame)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A frame of exactly 16 bytes passes this check and hands Run zero ciphertext bytes.
    if (!ready() || frame.size() < kVectorSize)
        return std::nullopt;
    Bytes plain;
    if (m_decryptor.Run(frame.data(), frame.data() + kVectorSize, frame.size() - kVectorSize, plain)
        != 0)
        return std::nullopt;
    return plain;
}
