/*
 * Checks AssetStream over a bundle folder that each test creates and installs. File mode and
 * memory mode must both give the whole file at every size, the memory copy must be seekable,
 * missing and overlong paths must fail to open, and reference counting must free the asset. The
 * fixture records the allocator's live count before each test, and TearDown requires the count to
 * return to that value, so every test doubles as a leak check. Files are written under Data/ and
 * reached through the bundled resource directory.
 */
#include "files/io/AssetStream.h"
#include "files/io/FileStream.h"
#include "files/io/IOTestSupport.h"
#include "files/io/MemoryStream.h"
#include "files/io/StorageDirectory.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace Qorv::IO;

// Deterministic content whose bytes differ from piece to piece.
std::string Pattern(size_t size)
{
    // A linear congruential generator with a fixed seed. Each byte takes bits 16 to 23 of the
    // state, so runs repeat exactly while neighbouring pieces differ, and pieces delivered out of
    // order are caught.
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A bundle folder made for the test and installed as the bundle directory.
class AssetStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before each test, so the resource directory lookup in AssetPath resolves
        // inside this test's scratch folder.
        Platform::Os::StoragePaths::SetBundleDirectory(mBundle.Path().c_str());
    }
    void TearDown() override
    {
        // Cleared so that no later test resolves assets into this test's folder.
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        EXPECT_EQ(IOTest::Allocator().mnLive, mnLiveBefore);
    }
    // Full path of a bundle file, with a doubled separator the asset collapses.
    std::string AssetPath(const std::string& name) const
    {
        Path::PathString8 root;
        StorageDirectory::GetAppBundledResourceDirectory(root);
        return std::string(root.c_str()) + "Data//" + name;
    }

    IOTest::ScratchDirectory mBundle;
    // Captured when the fixture is constructed, before SetUp. Anything still allocated through the
    // test allocator when TearDown runs fails the test.
    long mnLiveBefore = IOTest::Allocator().mnLive;
};

// Reads the whole stream in pieces of `piece` bytes.
std::string ReadInPieces(IStream& stream, uint32_t piece, int& reads)
{
    std::string content;
    std::string buffer(piece, '\0');
    reads = 0;
    for (;;) {
        const uint32_t count = stream.Read(buffer.data(), piece);
        // Both the end of data (0) and the error value end the loop. A read that returns the error
        // is neither counted nor appended.
        if (count == 0 || count == kSizeTypeError) {
            return content;
        }
        ++reads;
        content.append(buffer.data(), count);
    }
}

TEST_F(AssetStreamTest, BothModesGiveTheWholeFile)
{
    // Sizes at and next to 1024, plus several multiples and partial pieces of the 7000-byte read,
    // with 0 checking an empty asset.
    for (size_t size : {size_t(0), size_t(1023), size_t(1024), size_t(1025), size_t(10000),
             size_t(20000), size_t(25000)}) {
        const std::string bytes = Pattern(size);
        mBundle.WriteFile("Data/asset.bin", bytes);
        for (AssetStream::Mode mode : {AssetStream::kModeFile, AssetStream::kModeMemory}) {
            SCOPED_TRACE(
                std::to_string(size) + (mode == AssetStream::kModeFile ? " file" : " memory"));
            AssetStream asset(AssetPath("asset.bin").c_str(), mode);
            ASSERT_TRUE(asset.Open());
            EXPECT_EQ(asset.GetType(),
                mode == AssetStream::kModeFile ? FileStream::kTypeFileStream
                                               : MemoryStream::kTypeMemoryStream);
            EXPECT_EQ(asset.GetSize(), size);
            EXPECT_EQ(asset.GetPosition(), 0);
            EXPECT_EQ(asset.GetAvailable(), size);
            int reads = 0;
            EXPECT_EQ(ReadInPieces(asset, 7000, reads), bytes);
            // The number of reads is size / 7000 rounded up. For example, 25000 takes three full
            // pieces and one piece of 4000, so 4 reads. Size 0 takes none, because the first read
            // returns 0.
            EXPECT_EQ(reads, int((size + 6999) / 7000));
            // Assets are read-only in both modes, so writing and resizing both fail.
            EXPECT_FALSE(asset.Write("x", 1));
            EXPECT_FALSE(asset.SetSize(0));
        }
    }
}

TEST_F(AssetStreamTest, TheMemoryCopyIsSeekable)
{
    const std::string bytes = Pattern(25000);
    mBundle.WriteFile("Data/big.bin", bytes);
    AssetStream asset(AssetPath("big.bin").c_str(), AssetStream::kModeMemory);
    ASSERT_TRUE(asset.Open());
    // Seeking 5000 back from the end of 25000 bytes sets the position to 20000. Asking for 6000
    // bytes then returns only the 5000 that remain.
    ASSERT_TRUE(asset.SetPosition(-5000, kPositionEnd));
    std::string tail(5000, '\0');
    EXPECT_EQ(asset.Read(tail.data(), 6000), 5000u);
    EXPECT_EQ(tail, bytes.substr(20000));
    // The memory-mode asset reports read-write access flags and a success state after the short
    // read.
    EXPECT_EQ(asset.GetAccessFlags(), kAccessReadWrite);
    EXPECT_EQ(asset.GetState(), kStateSuccess);
}

TEST_F(AssetStreamTest, MissingAssets)
{
    AssetStream memory(AssetPath("missing.bin").c_str(), AssetStream::kModeMemory);
    EXPECT_FALSE(memory.Open());
    // A failed memory open leaves no inner stream, and reads then return the error value with a
    // not-open state. File mode instead reports the system error ENOENT.
    EXPECT_EQ(memory.GetInnerStream(), nullptr);
    char byte;
    EXPECT_EQ(memory.Read(&byte, 1), kSizeTypeError);
    EXPECT_EQ(memory.GetState(), kStateNotOpen);

    AssetStream file(AssetPath("missing.bin").c_str(), AssetStream::kModeFile);
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.GetState(), ENOENT);
}

TEST_F(AssetStreamTest, OverlongPathsAreNotCut)
{
    // A 600-character path whose first 511 characters name an existing file.
    std::string prefix = mBundle.Path().string();
    // Each pass adds 151 characters while more than 200 remain below 511, which leaves at most 200
    // characters for the final name.
    while (511 - prefix.size() > 200) {
        prefix += "/" + std::string(150, 'd');
    }
    prefix += "/" + std::string(511 - prefix.size() - 1, 'f');
    ASSERT_EQ(prefix.size(), 511u);
    // The file is named relative to the scratch folder; the +1 skips the separator after the
    // folder's path.
    mBundle.WriteFile(prefix.substr(mBundle.Path().string().size() + 1), "wrong file");
    const std::string path = prefix + "/" + std::string(88, 'x');
    ASSERT_EQ(path.size(), 600u);
    // If either mode opened this path, the path would have been cut down to the 511-character file
    // that holds "wrong file".
    for (AssetStream::Mode mode : {AssetStream::kModeFile, AssetStream::kModeMemory}) {
        AssetStream asset(path.c_str(), mode);
        EXPECT_FALSE(asset.Open());
    }
}

TEST_F(AssetStreamTest, ReleaseDestroysTheAssetWithItsLastReference)
{
    mBundle.WriteFile("Data/r.bin", "abc");
    for (AssetStream::Mode mode : {AssetStream::kModeFile, AssetStream::kModeMemory}) {
        auto* asset = new AssetStream(AssetPath("r.bin").c_str(), mode);
        ASSERT_TRUE(asset->Open());
        EXPECT_EQ(asset->AddRef(), 2); // the asset's own reference plus this one
        EXPECT_EQ(asset->AddRef(), 3);
        EXPECT_EQ(asset->Release(), 2);
        EXPECT_EQ(asset->Release(), 1); // asset and inner stream are gone now
    }
    auto* missing = new AssetStream(AssetPath("none.bin").c_str(), AssetStream::kModeMemory);
    // Without Open there is no self-held reference. The first AddRef therefore counts 1, and the
    // matching Release reaches 0 and destroys the asset.
    EXPECT_EQ(missing->AddRef(), 1);
    EXPECT_EQ(missing->Release(), 0);
}

} // namespace
