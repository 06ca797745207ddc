/*
 * Checks that package files written into a temporary folder are mounted and their entries served
 * as streams, found by path whatever the separators and letter case, with loose files beside the
 * packages searched as well. The fixture writes packages with DataPak::WritePak, mounts them
 * through Load and reads entries back through ReadAll. Every access goes through Manager(), which
 * returns the one live manager, and TearDown deletes it, so each test starts with nothing mounted.
 * The last tests cover full-path building, the little-endian asset reader and the recursive GL
 * lock of LMGameServices.
 */
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/OIPAssetStream.h"
#include "gfx/lumora/cResourceManager.h"

#include "../TempFolder.h"
#include "PakWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using DataPak::PakEntry;
using Lumora::cResourceManager;

// The entry's bytes are the characters of text with no terminating zero, so the entry's size
// equals text.size().
PakEntry Entry(const std::string& name, const std::string& text)
{
    return {name, std::vector<uint8_t>(text.begin(), text.end())};
}

class ResourceManagerTest : public ::testing::Test {
protected:
    // Deleting the singleton lets the next test's Manager() create a fresh manager rooted at that
    // test's own temp folder.
    void TearDown() override { cResourceManager::DeleteInstance(); }

    cResourceManager& Manager()
    {
        // The tests rely on this returning the same manager while one exists, since streams
        // fetched through separate calls are compared by pointer.
        return *cResourceManager::CreateInstance(m_folder.Path().string().c_str());
    }
    void WritePak(const std::string& name, const std::vector<PakEntry>& entries)
    {
        std::string error;
        // Creates the parent folder first, so that names such as "sub/data.pak" can be written.
        std::filesystem::create_directories((m_folder.Path() / name).parent_path());
        // A failed fatal assertion here ends only this helper, not the calling test, which then
        // fails on its own Load check.
        ASSERT_TRUE(DataPak::WritePak(entries, (m_folder.Path() / name).string(), error)) << error;
    }
    int Load(const char* folder, const char* name)
    {
        // Load takes non-const pointers, hence the casts; the tests expect 1 for a mounted package
        // and 0 for a refused or absent one.
        return Manager().Load(const_cast<char*>(folder), const_cast<char*>(name));
    }
    std::string ReadAll(const char* path)
    {
        Qorv::IO::IStream* stream = Manager().getVFile(path);
        if (stream == nullptr)
            return "<none>";
        std::string text(stream->GetSize(), '\0');
        // An empty entry skips the read and comes back as an empty string.
        if (!text.empty() && stream->Read(text.data(), uint32_t(text.size())) != text.size())
            return "<short>";
        return text;
    }

    GfxTest::TempFolder m_folder;
};

TEST_F(ResourceManagerTest, PathsAreFoundWhateverTheirSeparatorsAndCase)
{
    // The stored name mixes backslashes, a doubled slash and capitals, and each lookup below
    // spells it differently.
    WritePak("data.pak", {Entry("UI\\Screens//Main.LYT", "layout"), Entry("ui/Atlas.png", "png")});
    ASSERT_EQ(Load("", "data.pak"), 1);
    const char* const lookups[] = {"UI/Screens/Main.LYT", "ui/screens/main.lyt",
        "ui\\\\SCREENS\\main.lyt", "Ui//Screens//MAIN.lyt"};
    for (const char* path : lookups)
        EXPECT_EQ(ReadAll(path), "layout") << path;
    EXPECT_EQ(ReadAll("UI/ATLAS.PNG"), "png");
    // Folder parts alone and unknown paths give nothing.
    for (const char* missing : {"ui", "UI/Screens", "ui/screens/other.lyt", "main.lyt"})
        EXPECT_EQ(Manager().getVFile(missing), nullptr) << missing;
}

// Within one package a repeated name keeps the later entry ("b2"). Across packages the
// later-loaded one wins even when the stored case differs ("A.TXT" over "a.txt"), and names found
// only in the earlier package still resolve.
TEST_F(ResourceManagerTest, LaterPackageAndLaterEntryWin)
{
    WritePak("first.pak", {Entry("a.txt", "first"), Entry("only-first.txt", "1")});
    WritePak("second.pak", {Entry("A.TXT", "second"), Entry("b.txt", "b1"), Entry("b.txt", "b2")});
    EXPECT_EQ(Load("", "first.pak"), 1);
    EXPECT_EQ(Load("", "second.pak"), 1);
    EXPECT_EQ(ReadAll("a.txt"), "second");
    EXPECT_EQ(ReadAll("b.txt"), "b2");
    EXPECT_EQ(ReadAll("only-first.txt"), "1");
}

TEST_F(ResourceManagerTest, EntryReadsStayInsideTheEntry)
{
    // The two entries sit back to back in the file, so any read past the end of "ten" would show
    // letters from "next".
    WritePak("data.pak", {Entry("ten", "0123456789"), Entry("next", "ABCDEFGHIJ")});
    ASSERT_EQ(Load("", "data.pak"), 1);
    Qorv::IO::IStream* ten = Manager().getVFile("ten");
    ASSERT_NE(ten, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(ten->Read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(ten->Read(buffer, 1), 0u); // past the end: nothing from the next entry
    // Offsets from the end count backwards: 4 from the end of ten bytes is position 6, so the next
    // four bytes read are "6789".
    ASSERT_TRUE(ten->SetPosition(4, Qorv::IO::kPositionEnd));
    EXPECT_EQ(ten->GetPosition(Qorv::IO::kPositionEnd), 4);
    EXPECT_EQ(ten->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    ASSERT_TRUE(ten->SetPosition(8, Qorv::IO::kPositionBegin));
    // From 8 a three-byte read would end at 11, beyond size 10, so nothing is read and the
    // position stays at 8.
    EXPECT_EQ(ten->Read(buffer, 3), 0u); // would pass the end: nothing at all
    EXPECT_EQ(ten->GetPosition(), 8);
    // Targets outside the entry are refused.
    EXPECT_FALSE(ten->SetPosition(-1, Qorv::IO::kPositionBegin));
    // Both 11 from the start and 8 + 3 from the current position lie beyond the ten bytes, and
    // none of the refused moves changes the position, which is still 8.
    EXPECT_FALSE(ten->SetPosition(11, Qorv::IO::kPositionBegin));
    EXPECT_FALSE(ten->SetPosition(3, Qorv::IO::kPositionCurrent));
    EXPECT_EQ(ten->GetPosition(), 8);
}

TEST_F(ResourceManagerTest, EntriesSharingTheFileKeepTheirOwnPositions)
{
    // Both entries share one package file, yet each stream keeps its own position. After each read
    // the loop skips one byte to step over the '-' in the middle.
    WritePak("data.pak", {Entry("a", "aaaa-AAAA"), Entry("b", "bbbb-BBBB")});
    ASSERT_EQ(Load("", "data.pak"), 1);
    Qorv::IO::IStream* a = Manager().getVFile("a");
    Qorv::IO::IStream* b = Manager().getVFile("b");
    char piece[5] = {};
    std::string order;
    for (Qorv::IO::IStream* stream : {a, b, a, b}) {
        ASSERT_EQ(stream->Read(piece, 4), 4u);
        order += std::string(piece, 4) + " ";
        stream->SetPosition(1, Qorv::IO::kPositionCurrent);
    }
    EXPECT_EQ(order, "aaaa bbbb AAAA BBBB ");
    // A lookup hands out the same stream rewound; Close rewinds too.
    EXPECT_EQ(Manager().getVFile("A"), a);
    ASSERT_EQ(a->Read(piece, 4), 4u);
    EXPECT_EQ(std::string(piece, 4), "aaaa");
    b->Close();
    ASSERT_EQ(b->Read(piece, 4), 4u);
    EXPECT_EQ(std::string(piece, 4), "bbbb");
}

// Paths found in no package are looked up as files under the folder of each loaded package, the
// most recently loaded folder first.
TEST_F(ResourceManagerTest, FilesOnDiskAreFoundBesideThePackagesAndKept)
{
    WritePak("data.pak", {Entry("x", "x")});
    WritePak("sub/data.pak", {Entry("y", "y")});
    EXPECT_EQ(Load("", "data.pak"), 1); // the base folder itself
    EXPECT_EQ(Load("/sub", "data.pak"), 1); // the base path has no trailing separator
    m_folder.Write("loose/base.txt", "beside the first");
    m_folder.Write("sub/loose/sub.txt", "beside the second");
    m_folder.Write("loose/both.txt", "base");
    m_folder.Write("sub/loose/both.txt", "sub");
    EXPECT_EQ(ReadAll("loose/base.txt"), "beside the first");
    EXPECT_EQ(ReadAll("loose/sub.txt"), "beside the second");
    EXPECT_EQ(ReadAll("loose/both.txt"), "sub"); // the package loaded last is searched first
    EXPECT_EQ(Manager().getVFile("loose/none.txt"), nullptr);

    // Loose-file streams are cached too: after five bytes are read, a lookup under another
    // spelling returns the same stream at position 0.
    Qorv::IO::IStream* first = Manager().getVFile("loose/base.txt");
    ASSERT_NE(first, nullptr);
    char text[8] = {};
    first->Read(text, 5);
    Qorv::IO::IStream* second = Manager().getVFile("LOOSE\\base.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->GetPosition(), 0);
}

TEST_F(ResourceManagerTest, EmptyAndMissingPackages)
{
    // A header whose remaining bytes are all 0xFF mounts like the empty package, with nothing in
    // it, while a missing file is refused with 0.
    const std::vector<uint8_t> negative = {'P', 'K', 1, 0xFF, 0xFF, 0xFF, 0xFF};
    m_folder.Write("negative.pak", negative);
    WritePak("empty.pak", {});
    EXPECT_EQ(Load("", "empty.pak"), 1);
    EXPECT_EQ(Load("", "negative.pak"), 1);
    EXPECT_EQ(Load("", "absent.pak"), 0);
    EXPECT_EQ(Manager().getVFile("anything"), nullptr);
}

// Each damage refuses the whole package: nothing of it is mounted.
TEST_F(ResourceManagerTest, DamagedPackagesAreRefusedWhole)
{
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(
        DataPak::BuildPak({Entry("first", "11111"), Entry("second", "22222")}, good, error));
    // Offset of the second entry's record: a 7-byte header, then the first record's 21 fixed bytes
    // and its 5-byte name "first".
    const size_t secondRecord = 7 + 21 + 5;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header cut short", {good.begin(), good.begin() + 5}},
        {"table cut short", {good.begin(), good.begin() + secondRecord + 10}},
        {"count beyond the file", good},
        {"entry past the end", good},
        {"offset wraps around", good},
    };
    // Byte 3 is where the count named by this case lives; 200 records cannot fit in this file.
    cases[2].bytes[3] = 200;
    // Record start + 8 + 1 + the 6-byte name "second" + 4 + the 4-byte offset lands on the size
    // field. A size of 6 leaves the entry one byte past the file's end.
    cases[3].bytes[secondRecord + 8 + 1 + 6 + 4 + 4] = 6; // size 6 > 5 bytes left
    for (int i = 0; i < 4; ++i)
        cases[4].bytes[secondRecord + 8 + 1 + 6 + 4 + i] = 0xFF; // offset 0xFFFFFFFF
    // Every case is written under its own name, and "first" must still be unresolved after each
    // one, so no part of a refused package was mounted.
    for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ".pak";
        m_folder.Write(name, c.bytes);
        EXPECT_EQ(Load("", name.c_str()), 0) << c.name;
        EXPECT_EQ(Manager().getVFile("first"), nullptr) << c.name;
    }
}

TEST_F(ResourceManagerTest, BasePathAndFullPaths)
{
    char path[cResourceManager::kMaxPathLength];
    // Called only to create the manager, so that GetFullPath has a base path to prefix.
    Manager();
    // A relative folder is appended straight after the base path, while a folder with a drive
    // prefix is used as is. A result longer than kMaxPathLength comes back empty, and a lookup of
    // such a path finds nothing.
    cResourceManager::GetFullPath(path, "ui/", "a.png");
    EXPECT_EQ(std::string(path), m_folder.Path().string() + "ui/a.png");
    cResourceManager::GetFullPath(path, "c:/abs/", "a.png");
    EXPECT_STREQ(path, "c:/abs/a.png");
    const std::string tooLong(2000, 'x');
    cResourceManager::GetFullPath(path, "", tooLong.c_str());
    EXPECT_STREQ(path, "");
    EXPECT_EQ(Manager().getVFile(tooLong.c_str()), nullptr);

    cResourceManager::DeleteInstance();
    // With no folder given the manager picks its own base; the test checks only that it is
    // absolute and ends in '/'.
    cResourceManager::CreateInstance(nullptr);
    const std::string base = cResourceManager::BasePath();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.back(), '/');
    EXPECT_EQ(base.front(), '/');
}

TEST_F(ResourceManagerTest, AssetReaderReadsLittleEndianValues)
{
    // The values are read low byte first: FE is -2 as a signed byte, 34 12 is 0x1234 and FF FF is
    // 0xFFFF. After that a single byte, 07, is left.
    const std::vector<uint8_t> bytes = {0xFE, 0x34, 0x12, 0xFF, 0xFF, 0x07};
    m_folder.Write("values.bin", bytes);
    // data.pak is mounted empty only so that its folder is searched, letting "values.bin" be found
    // as a loose file.
    WritePak("data.pak", {});
    ASSERT_EQ(Load("", "data.pak"), 1);
    Qorv::IO::IStream* stream = Manager().getVFile("values.bin");
    ASSERT_NE(stream, nullptr);
    stream->SetPosition(3);
    Lumora::OIPAssetStream reader(stream); // rewinds
    EXPECT_EQ(reader.readInt8(), -2);
    EXPECT_EQ(reader.readInt16(), 0x1234);
    EXPECT_EQ(reader.readUInt16(), 0xFFFF);
    EXPECT_EQ(reader.readUInt16(), 255); // one byte left: the failure value
    EXPECT_EQ(reader.readInt16(), -1);
    EXPECT_EQ(reader.readInt8(), -1);
}

TEST(LMGameServicesTest, GlLockIsRecursiveAndIgnoresOtherThreads)
{
    Lumora::LMGameServices& services = Lumora::LMGameServices::GetInstance();
    // GetInstance always yields the same object, so all threads below share one lock.
    EXPECT_EQ(&services, &Lumora::LMGameServices::GetInstance());
    services.AcquireThreadGC();
    // Each acquire by the holding thread adds to a count, so two acquires need two releases before
    // the lock is free.
    services.AcquireThreadGC();
    services.ReleaseThreadGC();
    bool otherGotIt = false;
    std::thread([&] {
        services.ReleaseThreadGC(); // not the holder: ignored
    }).join();
    services.ReleaseThreadGC();
    // The other thread can take the lock only because the count has reached zero; the join returns
    // once it has acquired, set the flag and released.
    std::thread([&] {
        services.AcquireThreadGC(); // free again after two releases
        otherGotIt = true;
        services.ReleaseThreadGC();
    }).join();
    EXPECT_TRUE(otherGotIt);
    services.ReleaseThreadGC(); // not held: ignored
}

} // namespace
