// Store encryption: frames, padding, the key salted per installation, and
// what a damaged encrypted store becomes; checked against OpenSSL's command
// line.
#include "SdkFixture.h"

#include "platform/keychain/FileKeychain.h"
#include "sdk/KorrinEncryptor.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/Dictionary.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

using Korrin::Foundation::Archiver;
using Korrin::Foundation::Bytes;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

// Builds a key of kKeySize bytes from a fixed pattern (byte i is i * 7 + 3, kept to its low eight
// bits), so the encryptor and the openssl command below are given identical key bytes.
Bytes FixedKey()
{
    Bytes key(KorrinEncryptor::kKeySize);
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i * 7 + 3);
    return key;
}

class EncryptorTest : public SdkTest::Fixture { };

TEST_F(EncryptorTest, EachFrameHasItsOwnVectorAndDecryptsToTheInput)
{
    // The key is passed in explicitly here; the salted-key test further down uses
    // default-constructed encryptors instead.
    KorrinEncryptor encryptor(FixedKey());
    const Bytes plain {'s', 'e', 'c', 'r', 'e', 't', 0, 1, 2};
    const auto first = encryptor.encrypt(plain);
    const auto second = encryptor.encrypt(plain);
    ASSERT_TRUE(first && second);
    // The same input gives two different frames, so each frame carries its own vector. A frame is
    // the 16-byte vector followed by the ciphertext, and 9 plain bytes pad to one 16-byte block,
    // so 16 + 16 = 32.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(encryptor.decrypt(*first), plain);
    EXPECT_EQ(encryptor.decrypt(*second), plain);
    const auto empty = encryptor.encrypt({});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 32u) << "the vector and one block of padding";
    EXPECT_EQ(encryptor.decrypt(*empty), Bytes());
}

TEST_F(EncryptorTest, ShortFramesAndWrongPaddingDecryptToNothing)
{
    KorrinEncryptor encryptor(FixedKey());
    // Twenty plain bytes pad to two blocks, so this frame is 16 + 32 = 48 bytes long.
    const Bytes frame = *encryptor.encrypt(Bytes(20, 'x'));
    Bytes badPadding = frame;
    // Changing the last ciphertext byte garbles the last decrypted block, so its padding no longer
    // checks.
    badPadding.back() ^= 0x5A;
    struct Case {
        const char* what;
        Bytes frame;
    };
    // The lengths are 15 bytes, exactly the 16-byte vector with no ciphertext, and 47 bytes, which
    // leaves 31 ciphertext bytes that are not whole blocks.
    const Case cases[] = {
        {"shorter than the vector", Bytes(15, 1)},
        {"the vector alone", Bytes(frame.begin(), frame.begin() + 16)},
        {"not whole blocks", Bytes(frame.begin(), frame.end() - 1)},
        {"wrong padding", badPadding},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(encryptor.decrypt(c.frame)) << c.what;
}

TEST_F(EncryptorTest, AFrameIsWhatOpenSslsCommandLineMakesWithTheSameKeyAndVector)
{
    KorrinEncryptor encryptor(FixedKey());
    // The sizes cover empty input, a single byte, exactly one block (which still gains a whole
    // padding block) and a length that is not a multiple of the block.
    for (size_t size : {0u, 1u, 16u, 47u}) {
        Bytes plain(size);
        for (size_t i = 0; i < size; ++i)
            plain[i] = static_cast<uint8_t>(i * 31);
        const Bytes frame = *encryptor.encrypt(plain);
        const Bytes vector(frame.begin(), frame.begin() + 16);
        // openssl enc applies PKCS#7 padding by default, so equal output also shows that the frame
        // uses the same padding.
        const auto expected = SdkTest::RunCommand("openssl enc -aes-256-cbc -K "
                + SdkTest::Hex(FixedKey()) + " -iv " + SdkTest::Hex(vector) + " -in {in}",
            plain, mRoot);
        // An empty result is taken to mean openssl could not be run, so the test is skipped rather
        // than failed.
        if (!expected)
            GTEST_SKIP() << "no openssl command on this host";
        EXPECT_EQ(Bytes(frame.begin() + 16, frame.end()), *expected) << size;
    }
}

TEST_F(EncryptorTest, TheKeyIsSaltedWithASecretOfTheInstallation)
{
    // The core is created first; after that, the file keychain under the data path has to exist.
    KorrinBaseCore::getInstance();
    const Bytes plain {1, 2, 3};
    const Bytes frame = *KorrinEncryptor().encrypt(plain);
    // Two separate default-constructed encryptors agree, so the key comes from state kept for the
    // installation and not from the encryptor object.
    EXPECT_EQ(KorrinEncryptor().decrypt(frame), plain) << "same installation, same key";
    const auto keychain = DataPath() / Platform::Keychain::FileKeychain::kFileName;
    struct stat status { };
    ASSERT_EQ(::stat(keychain.c_str(), &status), 0);
    // The keychain file has to be readable and writable by its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Another installation of the same application on a device of the same
    // (or no) hardware address.
    std::filesystem::create_directories(mRoot / "other");
    // Under a new data directory the default encryptor derives another key. Its decrypt then gives
    // either nothing or different bytes, and both differ from the plain input.
    Platform::Os::StoragePaths::SetDataDirectory((mRoot / "other").c_str());
    const auto other = KorrinEncryptor().decrypt(frame);
    EXPECT_NE(other, plain);
}

TEST_F(EncryptorTest, ADamagedEncryptedStoreIsLoggedAndStartsEmpty)
{
    Launch();
    auto store = KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageDocument);
    // Encryption is turned on before the value is written, so the synchronized file holds an
    // encrypted frame.
    store->setEncryption(true);
    store->setValue(Value("hidden"), "k");
    store->synchronize();
    const std::filesystem::path path
        = KorrinPersistence::getPersistencePath("[APPLICATION]", kKorrinPersistenceStorageDocument);
    const std::string text = SdkTest::ReadText(path);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    // The store file is an archive whose dictionary holds the encrypted frame under "*content".
    Dictionary archive = Archiver::unarchive(Bytes(text.begin(), text.end()))->dictionary();
    Bytes frame = archive.get("*content").data();
    // Offset 20 lies past the 16-byte vector, inside the first ciphertext block.
    frame[20] ^= 0x01; // a changed first block garbles the start of the plain archive
    archive.set("*content", frame);
    SdkTest::WriteBytes(path, *Archiver::archive(archive));

    testing::internal::CaptureStdout();
    // Restoring from the damaged file drops the stored value and logs the read error.
    store->restore();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(store->getValue("k").isNull());
    EXPECT_THAT(output, ::testing::HasSubstr("Cannot read persistence data for error"));
    EXPECT_THAT(output, ::testing::HasSubstr("invalid content"));
}

} // namespace
