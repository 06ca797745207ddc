/*
 * Builds package images in memory in the layout that TXTambletPackageManager reads, then checks
 * lookups against them. Names match without regard to case, and a package loaded later hides
 * entries with the same name in earlier packages until it is unloaded. Damaged headers, tables and
 * data are refused, and a compressed entry that does not inflate loads as a missing file. The last
 * test attaches a manager to the TXFileManager singleton so that package search locations are
 * served from it.
 */
#include "engine/txfile/TXTambletPackageManager.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXStream.h"

#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EngineTest::Bytes;
using tarnex::TXTambletPackageManager;

struct EntrySpec {
    std::string name;
    std::string content;
    // When compress is set, the content is stored as a zlib stream.
    bool compress;
};

// A package as the manager reads it; `tweak` may damage the table.
std::vector<uint8_t> package(const std::vector<EntrySpec>& entries)
{
    Bytes table;
    Bytes data;
    for (const EntrySpec& e : entries) {
        std::vector<uint8_t> stored(e.content.begin(), e.content.end());
        if (e.compress) {
            // compressBound gives the worst-case size, and the vector is cut to the real length
            // after compressing.
            uLongf length = compressBound(e.content.size());
            stored.resize(length);
            compress(stored.data(), &length, reinterpret_cast<const Bytef*>(e.content.data()),
                e.content.size());
            stored.resize(length);
        }
        // Each entry is 2 + name + 4 + 1 + 4 + 4 + 4 bytes: the name length, the name, the offset
        // within the data area, the flag, the original size, and the stored size written twice.
        table.u16(static_cast<uint16_t>(e.name.size())).text(e.name);
        table.u32(static_cast<uint32_t>(data.size())).u8(e.compress ? 1 : 0);
        table.u32(static_cast<uint32_t>(e.content.size()));
        table.u32(static_cast<uint32_t>(stored.size())).u32(static_cast<uint32_t>(stored.size()));
        data.raw(stored);
    }
    Bytes file;
    // The header is 16 bytes: magic, version, count, and the file offset of the data, which starts
    // right after the table.
    file.text("TXPK").u32(1).u32(static_cast<uint32_t>(entries.size()));
    file.u32(static_cast<uint32_t>(16 + table.size()));
    return file.raw(table.data()).raw(data.data()).data();
}

std::string contentOf(const TXTambletPackageManager& packages, const char* name)
{
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes(packages.loadFile(name, &size));
    return bytes != nullptr
        ? std::string(reinterpret_cast<char*>(bytes.get()), static_cast<size_t>(size))
        : "<missing>";
}

TEST(TXTambletPackageManagerTest, LaterPackagesShadowEarlierOnes)
{
    EngineTest::ScratchDirectory dir;
    const std::string text(3000, 'q');
    const std::string first = dir.write("first.pak",
        package(
            {{"Shaders/A.txt", "first A", false}, {"b.txt", text, true}, {"empty", "", false}}));
    const std::string second
        = dir.write("second.pak", package({{"shaders/a.TXT", "second A", true}}));
    TXTambletPackageManager packages;
    ASSERT_TRUE(packages.loadResourceFile(first.c_str()));
    ASSERT_TRUE(packages.loadResourceFile(second.c_str()));
    // The lookup name matches neither stored spelling exactly, so the match ignores case, and the
    // later package wins.
    EXPECT_EQ(contentOf(packages, "SHADERS/a.txt"), "second A");
    EXPECT_EQ(contentOf(packages, "b.txt"), text);
    // An empty entry loads as an empty string, not as missing.
    EXPECT_EQ(contentOf(packages, "empty"), "");
    EXPECT_EQ(contentOf(packages, "c.txt"), "<missing>");
    EXPECT_NE(
        packages.getLocationKeyForFile("b.txt"), packages.getLocationKeyForFile("shaders/a.txt"));

    packages.unloadResourceFile(second.c_str());
    // Unloading the second package shows the first package's entry again.
    EXPECT_EQ(contentOf(packages, "shaders/a.txt"), "first A");
    packages.unloadResourceFile(first.c_str());
    EXPECT_FALSE(packages.doesFileExist("b.txt"));
    EXPECT_EQ(packages.getLocationKeyForFile("b.txt"), 0u);
}

TEST(TXTambletPackageManagerTest, DamagedPackagesAreRefused)
{
    EngineTest::ScratchDirectory dir;
    // For entry "a" the file is 41 bytes: a 16-byte header, a 20-byte table entry from byte 16,
    // and 5 data bytes from byte 36. The entry offset is at 19, the flag at 23, and the stored
    // sizes at 28 and 32.
    const std::vector<uint8_t> good = package({{"a", "hello", false}});
    struct Case {
        const char* name;
        size_t at; // byte to change, or the length to cut to when `cut`
        uint8_t value;
        bool cut;
    };
    const Case cases[] = {
        {"magic", 0, 'X', false},
        {"version", 4, 2, false},
        {"count", 8, 200, false},
        {"data offset", 12, 0xF0, false},
        {"entry offset", 19, 9, false},
        {"compressed flag", 23, 7, false},
        {"stored size", 28, 6, false},
        {"truncated table", 20, 0, true},
        {"truncated data", good.size() - 1, 0, true},
    };
    // The same manager is used for every case, so each refused load must leave "a" unfound.
    TXTambletPackageManager packages;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.cut)
            bytes.resize(c.at);
        else
            bytes[c.at] = c.value;
        const std::string path = dir.write(std::string(c.name) + ".pak", bytes);
        EXPECT_FALSE(packages.loadResourceFile(path.c_str())) << c.name;
        EXPECT_FALSE(packages.doesFileExist("a")) << c.name;
    }
    EXPECT_FALSE(packages.loadResourceFile((dir.path() + "/absent.pak").c_str()));

    // Compressed bytes that do not inflate give no file.
    std::vector<uint8_t> corrupt = package({{"z", std::string(100, 'z'), true}});
    // The last four bytes of a zlib stream hold its Adler-32 checksum, so flipping one of them
    // breaks inflation while the table still loads.
    corrupt[corrupt.size() - 3] ^= 0xFF;
    ASSERT_TRUE(packages.loadResourceFile(dir.write("corrupt.pak", corrupt).c_str()));
    EXPECT_EQ(contentOf(packages, "z"), "<missing>");
}

TEST(TXTambletPackageManagerTest, FileManagerServesPackageLocations)
{
    EngineTest::ScratchDirectory dir;
    const std::string path = dir.write("data.pak", package({{"model.bin", "packed model", true}}));
    auto* packages = new TXTambletPackageManager;
    ASSERT_TRUE(packages->loadResourceFile(path.c_str()));
    tarnex::TXFileManager* files = tarnex::TXFileManager::getInstance();
    // Once attached, the file manager serves the package search location from this manager.
    files->attachPackageManager(packages);
    files->addSearchLocation(tarnex::TXFileManager::kLocationPackage, dir.path().c_str());
    int32_t size = 0;
    std::unique_ptr<tarnex::TXByteStream> stream(
        files->loadFileIntoStaticBuffer("model.bin", &size));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->getData()), 12), "packed model");
    // The key the file manager reports for a packaged file is the package manager's own key.
    EXPECT_EQ(
        files->getLocationKeyForFile("model.bin"), packages->getLocationKeyForFile("model.bin"));
    // Stream loading returns null for this packaged file.
    EXPECT_EQ(files->loadFileAsStream("model.bin"), nullptr);
    tarnex::TXFileManager::shutdown();
}

} // namespace
