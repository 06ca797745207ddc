/*
 * Checks how TXFileManager finds files across search locations made from scratch directories. It
 * checks which location wins when several hold the same name, how custom locations are cleared,
 * lookups in one explicit location, handling of names that do not fit, reuse of the static load
 * buffer, and the stream loaders. SetUp takes the singleton and TearDown shuts it down, so each
 * test starts with no locations.
 */
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXStream.h"
#include "engine/txutility/TXUtil.h"

#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tarnex::TXFileManager;

class TXFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { files = TXFileManager::getInstance(); }
    void TearDown() override { TXFileManager::shutdown(); }

    std::string load(const char* name)
    {
        // Starting at −1 lets the EXPECT below show that a failed load sets the size to 0.
        int32_t size = -1;
        // The test frees the returned bytes with delete[] through the unique_ptr.
        std::unique_ptr<uint8_t[]> bytes(files->loadFile(name, &size));
        if (bytes == nullptr) {
            EXPECT_EQ(size, 0);
            return "<missing>";
        }
        return std::string(reinterpret_cast<char*>(bytes.get()), static_cast<size_t>(size));
    }

    TXFileManager* files = nullptr;
    EngineTest::ScratchDirectory main, second, custom;
};

TEST_F(TXFileManagerTest, LocationsAddedLastAreSearchedFirst)
{
    main.write("shared.txt", "main");
    main.write("only-main.txt", "main only");
    second.write("shared.txt", "second");
    custom.write("sub/shared.txt", "custom");
    files->addSearchLocation(TXFileManager::kLocationApplication, main.path().c_str());
    files->addSearchLocation(TXFileManager::kLocationPackage, main.path().c_str());
    files->addSearchLocation(TXFileManager::kLocationApplication, second.path().c_str());
    files->addSearchLocation(TXFileManager::kLocationCustom, custom.path().c_str());

    // The second directory was added to the application locations after the first, and its copy of
    // the file wins.
    EXPECT_EQ(load("shared.txt"), "second");
    EXPECT_EQ(load("sub/shared.txt"), "custom");
    // A file that only the first directory holds is still found after the later location misses.
    EXPECT_EQ(load("only-main.txt"), "main only");
    EXPECT_EQ(load("absent.txt"), "<missing>");

    const std::string secondPath = second.path();
    // The key is the CRC-32 of the winning location's path, computed with seed 3 as written here.
    EXPECT_EQ(files->getLocationKeyForFile("shared.txt"),
        tarnex::TXUtil::crc32(3, reinterpret_cast<const unsigned char*>(secondPath.c_str()),
            static_cast<unsigned>(secondPath.size())));
    EXPECT_EQ(files->getLocationKeyForFile("absent.txt"), 0u);

    files->addSearchLocation(TXFileManager::kLocationCustom, second.path().c_str());
    // Clearing removes both custom entries, the one added just above and the earlier one, so three
    // locations are left and sub/shared.txt can no longer be found.
    files->clearCustomSearchLocations();
    const auto& locations = files->getSearchLocations();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].type, TXFileManager::kLocationApplication);
    EXPECT_EQ(locations[1].type, TXFileManager::kLocationPackage);
    EXPECT_EQ(std::string(locations[2].path), second.path());
    EXPECT_EQ(load("sub/shared.txt"), "<missing>");
    // An explicit location is searched alone.
    EXPECT_EQ(files->doesFileExistInLocation("shared.txt", &locations[0]), 1);
    std::unique_ptr<uint8_t[]> fromMain(
        files->loadFileFromLocation("shared.txt", nullptr, &locations[0]));
    EXPECT_EQ(std::memcmp(fromMain.get(), "main", 4), 0);
    EXPECT_EQ(files->doesFileExistInLocation("only-main.txt", &locations[2]), 0);
}

TEST_F(TXFileManagerTest, NamesThatDoNotFitThePathAreNotFound)
{
    const std::string longName(300, 'x');
    main.write("x", "short");
    files->addSearchLocation(TXFileManager::kLocationApplication, main.path().c_str());
    EXPECT_EQ(load(longName.c_str()), "<missing>");
    // The 300-character name does not fit the path, so both the byte loader and the stream loader
    // return null.
    EXPECT_EQ(files->loadFileAsStream(longName.c_str()), nullptr);
    EXPECT_STREQ(files->getFileNameWithExtension("a/b", "pvr"), "a/b.pvr");
    char small[6];
    // The six-byte buffer holds the five characters "name." plus the terminator, so the name is
    // cut short.
    EXPECT_STREQ(files->getFileNameWithExtension("name", "png", small, sizeof small), "name.");
}

TEST_F(TXFileManagerTest, StaticBufferIsReusedByLaterLoads)
{
    main.write("big.bin", "0123456789");
    main.write("small.bin", "abc");
    files->addSearchLocation(TXFileManager::kLocationApplication, main.path().c_str());
    int32_t size = 0;
    std::unique_ptr<tarnex::TXByteStream> big(files->loadFileIntoStaticBuffer("big.bin", &size));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(size, 10);
    const uint8_t* buffer = big->getData();
    std::unique_ptr<tarnex::TXByteStream> small(
        files->loadFileIntoStaticBuffer("small.bin", &size));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(size, 3);
    // Loading the 3-byte file reuses the buffer from the 10-byte load.
    EXPECT_EQ(small->getData(), buffer); // the larger buffer serves the smaller file
    char seen[4] = {};
    big->read(seen, 3);
    // Both streams share that buffer, so the first stream now reads the second file's bytes.
    EXPECT_STREQ(seen, "abc"); // the earlier stream sees the newer bytes
    EXPECT_EQ(files->loadFileIntoStaticBuffer("none.bin", &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(TXFileManagerTest, StreamsReadTheWholeFile)
{
    main.write("shaders/a.bin", "stream body");
    files->addSearchLocation(TXFileManager::kLocationApplication, main.path().c_str());
    // The directory, base name and extension are joined into shaders/a.bin.
    tarnex::TXFileStream* stream = files->loadStreamHelper("shaders/", "a", "bin");
    ASSERT_NE(stream, nullptr);
    // The test holds the stream with addRef and ends with release.
    stream->addRef();
    EXPECT_EQ(stream->getSize(), 11u);
    char text[12] = {};
    // A read of 100 bytes returns only the 11 in the file, and the next read returns 0 at the end.
    EXPECT_EQ(stream->read(text, 100), 11u);
    EXPECT_STREQ(text, "stream body");
    EXPECT_EQ(stream->read(text, 1), 0u);
    stream->release();

    tarnex::TXByteStream* bytes = files->loadFileAsByteStream("shaders/a.bin");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->getSize(), 11u);
    delete bytes;
}

} // namespace
