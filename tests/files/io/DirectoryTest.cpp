/*
 * Tests DirectoryIterator, the EntryFind search records, and the existence, removal and free-space
 * helpers against a fixed fixture tree. Results are turned into listings of type and narrowed name
 * pairs. Most tests sort these listings so that only membership is compared, while InOrder keeps
 * the iterator's own order where order is the point being tested. Directory names come back with a
 * trailing slash. One ReadRecursive flag switches the names from paths relative to the base to
 * full paths.
 */
#include "files/io/Directory.h"
#include "files/io/DirectoryIterator.h"
#include "files/io/EntryFind.h"
#include "files/io/File.h"
#include "files/io/IOTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qorv::IO;
using Listing = std::vector<std::pair<int, std::string>>;

const std::string kTree = std::string(DAVIVOV_FIXTURES_DIR) + "/io/tree";
// The case tables write these type values as 1 for a directory and 2 for a file.
constexpr int kDir = DirectoryIterator::kTypeDirectory;
constexpr int kFile = DirectoryIterator::kTypeFile;

std::u16string Wide(const std::string& text)
{
    // Copies each char into one UTF-16 unit, without any UTF-8 decoding.
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(const char16_t* text)
{
    // Keeps only the low byte of each unit, which is enough for the ASCII names that the listings
    // compare.
    std::string narrow;
    for (; *text != 0; ++text) {
        narrow.push_back(static_cast<char>(*text));
    }
    return narrow;
}

Listing InOrder(const DirectoryIterator::EntryList& entries)
{
    Listing listing;
    for (const DirectoryIterator::Entry& entry : entries) {
        listing.emplace_back(entry.mType, Narrow(entry.mName.c_str()));
    }
    return listing;
}

Listing Sorted(const DirectoryIterator::EntryList& entries)
{
    Listing listing = InOrder(entries);
    std::sort(listing.begin(), listing.end());
    return listing;
}

TEST(DirectoryIterator, ReadListsOneDirectory)
{
    struct Case {
        const char16_t* filter;
        int flags;
        uint32_t maxCount;
        Listing expected; // sorted
    };
    // Flag 1 lists directories, 2 lists files and 3 lists both, as the expected listings show.
    // Hidden files are included, and only the given folder is read, not its subfolders.
    const Case cases[] = {
        {nullptr, 3, 100, {{1, "f/"}, {2, ".hidden.ttf"}, {2, "a.txt"}, {2, "b.ttf"}}},
        {nullptr, 1, 100, {{1, "f/"}}},
        {u"*.ttf", 2, 100, {{2, ".hidden.ttf"}, {2, "b.ttf"}}},
        {u"*.TXT", 2, 100, {}}, // files match with case
        {u"f*", 3, 100, {{1, "f/"}}},
    };
    for (const Case& c : cases) {
        DirectoryIterator iterator;
        DirectoryIterator::EntryList entries;
        const uint32_t added
            = iterator.Read(Wide(kTree).c_str(), entries, c.filter, c.flags, c.maxCount, false);
        EXPECT_EQ(added, c.expected.size());
        EXPECT_EQ(Sorted(entries), c.expected);
    }
}

TEST(DirectoryIterator, ReadAddsDotEntriesAtTheFrontAndStopsAtMaxCount)
{
    DirectoryIterator iterator;
    DirectoryIterator::EntryList entries;
    const int flags = DirectoryIterator::kFlagFiles | DirectoryIterator::kFlagCurrentDirectory
        | DirectoryIterator::kFlagParentDirectory;
    // With the filter "*.ttf", the two dot entries still come first, followed by the two matching
    // files, for 4 in total. This shows that the dot entries bypass the filter.
    EXPECT_EQ(iterator.Read(Wide(kTree).c_str(), entries, u"*.ttf", flags, 100, false), 4u);
    const Listing listing = InOrder(entries);
    ASSERT_EQ(listing.size(), 4u);
    EXPECT_EQ(listing[0], std::make_pair(kDir, std::string("./")));
    EXPECT_EQ(listing[1], std::make_pair(kDir, std::string("../")));

    DirectoryIterator::EntryList limited;
    // The limit caps the total at 2, counting everything added in the call.
    EXPECT_EQ(iterator.Read(Wide(kTree).c_str(), limited, nullptr, flags, 2, false), 2u);
    EXPECT_EQ(limited.size(), 2u);
}

TEST(DirectoryIterator, NamesThatCannotBeGivenBackAreSkipped)
{
    IOTest::ScratchDirectory scratch;
    for (const char* name : {"ok.txt", "bad\xff.txt", "long\xe0\x80\xaf.txt",
             "wide\xf0\x9f\x98\x80.txt", "\xc3\xa9t\xc3\xa9.txt"}) {
        scratch.WriteFile(name, "x");
    }
    DirectoryIterator iterator;
    DirectoryIterator::EntryList entries;
    iterator.Read(Wide(scratch.Path().string()).c_str(), entries, nullptr, 3, 100, false);
    std::vector<std::u16string> names;
    for (const DirectoryIterator::Entry& entry : entries) {
        names.emplace_back(entry.mName.c_str());
    }
    std::sort(names.begin(), names.end());
    // Only "ok.txt" and the name the expectation spells with U+00E9 come back. The other three
    // names are left out rather than returned altered.
    EXPECT_EQ(names, (std::vector<std::u16string> {u"ok.txt", u"\u00e9t\u00e9.txt"}));
}

TEST(DirectoryIterator, ReadDetailsGivesSizesAndTimes)
{
    for (bool details : {false, true}) {
        DirectoryIterator iterator;
        DirectoryIterator::EntryList entries;
        // Filters on a.txt with details off and then on. With details the six-byte size and both
        // times are filled; without them all three stay zero.
        ASSERT_EQ(iterator.Read(Wide(kTree).c_str(), entries, u"a.txt", 2, 10, details), 1u);
        EXPECT_EQ(entries.front().mnSize, details ? 6u : 0u);
        EXPECT_EQ(entries.front().mnModificationTime != 0, details);
        EXPECT_EQ(entries.front().mnChangeTime != 0, details);
    }
}

TEST(DirectoryIterator, ReadRecursiveListsTheTree)
{
    struct Case {
        const char* label;
        const char16_t* filter;
        int flags;
        bool includeBase;
        Listing expected; // sorted, relative to the base
    };
    // File filters match with case, so "*.TTF" finds only Upper.TTF. Directory filters ignore
    // case, so "g*" finds both g/ and Gamma/. Without includeBase, the base folder's own files are
    // left out.
    const Case cases[] = {
        {"fonts", u"*.ttf", 2, true,
            {{2, ".hidden.ttf"}, {2, "b.ttf"}, {2, "f/c.ttf"}, {2, "f/g/d.ttf"}}},
        {"fonts below the base", u"*.ttf", 2, false, {{2, "f/c.ttf"}, {2, "f/g/d.ttf"}}},
        {"files with case", u"*.TTF", 2, true, {{2, "f/g/Upper.TTF"}}},
        {"directories without case", u"g*", 3, true, {{1, "f/Gamma/"}, {1, "f/g/"}}},
        {"everything", nullptr, 3, true,
            {{1, "f/"}, {1, "f/Gamma/"}, {1, "f/g/"}, {2, ".hidden.ttf"}, {2, "a.txt"},
                {2, "b.ttf"}, {2, "f/Gamma/e.txt"}, {2, "f/c.ttf"}, {2, "f/g/Upper.TTF"},
                {2, "f/g/d.ttf"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs with and without a trailing slash on the base. Both must give identical
        // relative names, so the iterator must neither double nor drop a separator.
        for (const std::string& base : {kTree, kTree + "/"}) {
            DirectoryIterator iterator;
            DirectoryIterator::EntryList entries;
            const uint32_t count = iterator.ReadRecursive(
                Wide(base).c_str(), entries, c.filter, c.flags, c.includeBase, false, 1000, false);
            EXPECT_EQ(count, c.expected.size());
            EXPECT_EQ(Sorted(entries), c.expected);
        }
    }
}

TEST(DirectoryIterator, ReadRecursivePutsADirectoryBeforeItsContents)
{
    DirectoryIterator iterator;
    DirectoryIterator::EntryList entries;
    // Full paths and details are both on here. Listing names are therefore kTree, then "/", then
    // the relative path, and sizes can be checked.
    iterator.ReadRecursive(Wide(kTree).c_str(), entries, nullptr, 3, true, true, 1000, true);
    const Listing listing = InOrder(entries);
    auto indexOf = [&](const std::string& relative) {
        // An absent name yields listing.size(). A pair of absent names would then fail as equal,
        // not as out of order.
        const auto it = std::find_if(listing.begin(), listing.end(),
            [&](const auto& e) { return e.second == kTree + "/" + relative; });
        return it - listing.begin();
    };
    EXPECT_LT(indexOf("f/"), indexOf("f/c.ttf"));
    EXPECT_LT(indexOf("f/g/"), indexOf("f/g/d.ttf"));
    EXPECT_LT(indexOf("f/Gamma/"), indexOf("f/Gamma/e.txt"));
    // Without this check, a missing d.ttf would give listing.size(), and the ordering check on
    // f/g/ above would still pass.
    EXPECT_LT(indexOf("f/g/d.ttf"), static_cast<long>(listing.size()));
    for (const DirectoryIterator::Entry& entry : entries) {
        // Every file in the tree has content and directories report size 0, so a non-zero size
        // must coincide with being a file.
        EXPECT_EQ(entry.mnSize != 0, entry.mType == kFile) << Narrow(entry.mName.c_str());
    }
}

TEST(DirectoryIterator, ReadRecursiveStopsAtMaxCount)
{
    // Includes 0. The returned count and the list size must equal the limit exactly, which works
    // because the full tree holds 10 entries, more than the largest limit of 7.
    for (uint32_t maxCount : {0u, 1u, 3u, 7u}) {
        DirectoryIterator iterator;
        DirectoryIterator::EntryList entries;
        EXPECT_EQ(iterator.ReadRecursive(
                      Wide(kTree).c_str(), entries, nullptr, 3, true, false, maxCount, false),
            maxCount);
        EXPECT_EQ(entries.size(), maxCount);
    }
}

TEST(EntryFind, SearchRecords)
{
    const std::u16string tree = Wide(kTree);
    // An empty filter, an empty directory, a missing folder, a filter that matches nothing and an
    // overlong path all return null.
    EXPECT_EQ(EntryFindFirst(tree.c_str(), u"", nullptr), nullptr);
    EXPECT_EQ(EntryFindFirst(u"", nullptr, nullptr), nullptr);
    EXPECT_EQ(EntryFindFirst(u"/nonexistent/dir", nullptr, nullptr), nullptr);
    EXPECT_EQ(EntryFindFirst(tree.c_str(), u"*.none", nullptr), nullptr);
    EXPECT_EQ(EntryFindFirst(std::u16string(1100, u'd').c_str(), nullptr, nullptr), nullptr);

    // Recorded so that the record allocated by the search must be freed by EntryFindFinish.
    const long before = IOTest::Allocator().mnLive;
    // Passing null as the record makes the search allocate one and mark it as owned. The directory
    // comes back with a trailing slash.
    EntryFindData* owned = EntryFindFirst((tree + u"/f").c_str(), u"*.ttf", nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->mbOwnedBySearch);
    EXPECT_EQ(std::u16string(owned->mName), u"c.ttf");
    EXPECT_EQ(std::u16string(owned->mDirectory), tree + u"/f/");
    EXPECT_EQ(owned->mnSize, 3u); // details are on in an allocated record
    // Only c.ttf matches in f, so the next call ends the search.
    EXPECT_EQ(EntryFindNext(owned), nullptr);
    EntryFindFinish(owned);
    EXPECT_EQ(IOTest::Allocator().mnLive, before);

    // A caller-owned record: the search fills it in, a null filter is stored as "*", and details
    // stay off.
    EntryFindData mine {};
    ASSERT_EQ(EntryFindFirst((tree + u"/f").c_str(), nullptr, &mine), &mine);
    EXPECT_FALSE(mine.mbOwnedBySearch);
    EXPECT_EQ(std::u16string(mine.mFilter), u"*");
    // Starts at 1 to count the entry that EntryFindFirst already placed in the record.
    int found = 1;
    while (EntryFindNext(&mine) != nullptr) {
        EXPECT_EQ(mine.mnSize, 0u); // no details asked
        ++found;
    }
    EXPECT_EQ(found, 3); // c.ttf, g/, Gamma/
    EntryFindFinish(&mine);
    // After Finish, the record no longer continues the search.
    EXPECT_EQ(EntryFindNext(&mine), nullptr);
}

TEST(Files, ExistsRemoveAndFreeSpace)
{
    struct Case {
        std::string path;
        bool file, directory;
    };
    // Directory::Exists accepts a trailing slash. The empty path counts as neither a file nor a
    // directory.
    const Case cases[] = {
        {kTree + "/a.txt", true, false},
        {kTree + "/f", false, true},
        {kTree + "/f/", false, true},
        {kTree + "/none", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(File::Exists(c.path.c_str()), c.file);
        EXPECT_EQ(Directory::Exists(c.path.c_str()), c.directory);
    }
    EXPECT_FALSE(File::Exists(nullptr));
    EXPECT_FALSE(Directory::Exists(nullptr));

    IOTest::ScratchDirectory scratch;
    const std::string path = scratch.WriteFile("gone", "x");
    EXPECT_TRUE(File::Remove(path.c_str()));
    // The second removal fails because the file is already gone.
    EXPECT_FALSE(File::Remove(path.c_str()));
    EXPECT_FALSE(File::Remove(""));

    const uint64_t free = GetDriveFreeSpace(kTree.c_str());
    // All bits set is the failure value. It is returned for a missing folder and for an overlong
    // path.
    EXPECT_NE(free, ~uint64_t(0));
    EXPECT_GT(free, 0u);
    EXPECT_EQ(GetDriveFreeSpace("/nonexistent/dir"), ~uint64_t(0));
    EXPECT_EQ(GetDriveFreeSpace(std::string(1100, '/').c_str()), ~uint64_t(0));
}

} // namespace
