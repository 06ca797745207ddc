/*
 * Tests how storage directories are resolved on this host. The documents directory comes from
 * XDG_DATA_HOME or HOME, and a data directory set in code overrides both. It also covers bundle
 * and temporary directories, the list of storage locations for a type mask, and mounted roots with
 * writability and presence checks. Environment variables change only through ScopedVariable, so
 * each case or test restores them. Setters are called again with null to undo global state.
 */
#include "files/io/StorageDirectory.h"
#include "files/io/Directory.h"
#include "files/io/IOTestSupport.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Qorv::IO;
using IOTest::ScopedVariable;
using Platform::Os::StoragePaths;

std::string Documents()
{
    Path::PathString8 path;
    // Returns a sentinel text on failure, so a single comparison covers both success and failure.
    return StorageDirectory::GetDocumentsDirectory(path) ? path.c_str() : "<none>";
}

TEST(StorageDirectory, DocumentsFollowTheEnvironment)
{
    IOTest::ScratchDirectory scratch;
    const std::string root = scratch.Path().string();
    struct Case {
        const char* label;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // XDG_DATA_HOME takes precedence over HOME when it is absolute, and a trailing slash on it is
    // not doubled. A relative value is ignored, so HOME with ".local/share" is used instead. With
    // neither variable set, the lookup fails.
    const Case cases[] = {
        {"xdg", root + "/xdg", root + "/home", root + "/xdg/davivov/Documents/"},
        {"xdg with slash", root + "/xdg/", std::nullopt, root + "/xdg/davivov/Documents/"},
        {"home", std::nullopt, root + "/home", root + "/home/.local/share/davivov/Documents/"},
        {"relative xdg ignored", std::string("rel"), root + "/home",
            root + "/home/.local/share/davivov/Documents/"},
        {"neither", std::nullopt, std::nullopt, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared inside the loop, both variables are restored at the end of each case, so no
        // case sees the previous case's values.
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(Documents(), c.expected);
        if (c.expected != "<none>") {
            EXPECT_TRUE(Directory::Exists(c.expected.c_str())); // made on first use
        }
    }
}

TEST(StorageDirectory, DataDirectorySetterWins)
{
    IOTest::ScratchDirectory scratch;
    ScopedVariable xdg("XDG_DATA_HOME", scratch.Path().string() + "/xdg");
    // The directory set here wins over XDG_DATA_HOME and holds Documents and Caches directly,
    // without the application folder used under the environment paths.
    StoragePaths::SetDataDirectory((scratch.Path().string() + "/data/").c_str());
    EXPECT_EQ(Documents(), scratch.Path().string() + "/data/Documents/");
    Path::PathString8 caches;
    ASSERT_TRUE(GetStorageDirectory(kSearchPathCaches, caches));
    EXPECT_EQ(std::string(caches.c_str()), scratch.Path().string() + "/data/Caches/");
    // Null clears the setting, which would otherwise persist into later tests, and the lookup
    // falls back to the environment.
    StoragePaths::SetDataDirectory(nullptr);
    EXPECT_EQ(Documents(), scratch.Path().string() + "/xdg/davivov/Documents/");
}

TEST(StorageDirectory, BundleAndTemporaryDirectories)
{
    Path::PathString8 bundle;
    StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
    ASSERT_TRUE(StorageDirectory::GetAppBundledResourceDirectory(bundle));
    // A trailing '/' is added to the configured bundle directory.
    EXPECT_EQ(std::string(bundle.c_str()), std::string(DAVIVOV_BUNDLE_DIR) + "/");
    StoragePaths::SetBundleDirectory(nullptr);
    ASSERT_TRUE(StorageDirectory::GetAppBundledResourceDirectory(bundle));
    // Without a configured bundle directory, the result is "bundle/" beside the executable; an
    // executable at "/opt/app/run" gives "/opt/app/bundle/".
    const std::string executable = StoragePaths::ExecutablePath();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(
        std::string(bundle.c_str()), executable.substr(0, executable.rfind('/') + 1) + "bundle/");

    {
        ScopedVariable tmp("TMPDIR", std::string("/var/tmp/"));
        // The trailing '/' of TMPDIR is dropped; with the variable unset, the fallback is "/tmp".
        EXPECT_EQ(StoragePaths::TemporaryDirectory(), "/var/tmp");
    }
    ScopedVariable tmp("TMPDIR", std::nullopt);
    EXPECT_EQ(StoragePaths::TemporaryDirectory(), "/tmp");
}

TEST(StorageDirectory, StorageListOfThisHost)
{
    IOTest::ScratchDirectory scratch;
    ScopedVariable xdg("XDG_DATA_HOME", scratch.Path().string());
    // Starting with three entries shows that the call replaces the list's content rather than
    // appending to it.
    std::vector<StorageInfos> list(3);
    // This mask yields no entries on this host, yet the call still reports success.
    EXPECT_TRUE(StorageDirectory::GetAllStorageList(list, 6)); // no external storage here
    EXPECT_TRUE(list.empty());

    // This mask yields two entries in this order: the private internal Caches directory and the
    // shared Documents directory, both under the application folder inside XDG_DATA_HOME.
    ASSERT_TRUE(StorageDirectory::GetAllStorageList(list, 17 | 8));
    ASSERT_EQ(list.size(), 2u);
    const std::string data = scratch.Path().string() + "/davivov/";
    struct Expected {
        int type, accessibility;
        std::string root;
    };
    const Expected expected[] = {
        {StorageInfos::kTypeInternal, StorageInfos::kAccessibilityPrivate, data + "Caches/"},
        {StorageInfos::kTypeShared, StorageInfos::kAccessibilityShared, data + "Documents/"},
    };
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i].mnType, expected[i].type);
        EXPECT_EQ(list[i].mnAccessibility, expected[i].accessibility);
        EXPECT_EQ(std::string(list[i].mRootPath.c_str()), expected[i].root);
        EXPECT_EQ(list[i].mnStatusA, 1);
        EXPECT_EQ(list[i].mnStatusB, 1);
        EXPECT_EQ(list[i].mnWritable, 1);
        EXPECT_EQ(list[i].mnPresent, 1);
        EXPECT_TRUE(list[i].mDedicatedPath.empty());
        // Free space must have been measured rather than left at all ones.
        EXPECT_NE(list[i].mnFreeSpace, ~uint64_t(0));
    }

    ScopedVariable noXdg("XDG_DATA_HOME", std::nullopt);
    ScopedVariable noHome("HOME", std::nullopt);
    // With neither variable set, the call fails and the list is left empty.
    EXPECT_FALSE(StorageDirectory::GetAllStorageList(list, 17));
    EXPECT_TRUE(list.empty());
}

TEST(StorageDirectory, MountedRootsAndWritability)
{
    IOTest::ScratchDirectory scratch;
    const std::string root = scratch.Path().string();
    scratch.WriteFile("mount/keep", "");
    const std::vector<Path::PathString8> roots
        = {(root + "//mount/./").c_str(), (root + "/absent").c_str()};
    std::vector<StorageInfos> list;
    ASSERT_TRUE(StorageDirectory::AppendMountedStorageList(
        &roots, StorageInfos::kTypeCustomMounted, StorageInfos::kAccessibilityMounted, list));
    ASSERT_EQ(list.size(), 1u) << "the absent root is left out";
    EXPECT_EQ(std::string(list[0].mRootPath.c_str()), root + "/mount/");
    EXPECT_EQ(std::string(list[0].mDedicatedPath.c_str()), root + "/mount/");
    EXPECT_EQ(list[0].mnWritable, 1);
    EXPECT_EQ(list[0].mnPresent, 1);
    EXPECT_EQ(list[0].mnType, StorageInfos::kTypeCustomMounted);
    // A null list of roots adds nothing and still reports success.
    EXPECT_TRUE(StorageDirectory::AppendMountedStorageList(
        nullptr, StorageInfos::kTypeCustomMounted, StorageInfos::kAccessibilityMounted, list));

    EXPECT_TRUE(StorageDirectory::GetDirectoryWritability((root + "/").c_str()));
    // The writability probe removes the test file named kWriteTestName afterwards.
    EXPECT_FALSE(std::filesystem::exists(root + "/" + StorageDirectory::kWriteTestName));
    EXPECT_FALSE(StorageDirectory::GetDirectoryWritability((root + "/absent/").c_str()));
    EXPECT_TRUE(StorageDirectory::GetDirectoryPresence(root.c_str()));
}

} // namespace
