/*
 * Checks GetRootLength on paths cut to a given length. It also checks how Device::GetInstance
 * picks a device and builds a full path when the manager's current directory is "host:/data" and
 * there is a driverless default device plus stub devices named "host:" and "other:".
 */
#include "files/filesys/PathRoot.h"
#include "files/filesys/Device.h"
#include "files/filesys/Manager.h"

#include "FileSysTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace tq::core::filesys;

struct RootCase {
    const char* path;
    unsigned long length;
    unsigned long expected;
};

TEST(FileSysPathRoot, RootLengths)
{
    // Worked: "//srv/share/x" keeps "//srv/share" (11), "c:/x" keeps "c:/" (3), "dev:x" keeps
    // "dev:" (4), and "/abc" keeps just the slash (1).
    const RootCase cases[] = {
        {"//srv/share/x", 13, 11}, {"c:/x", 4, 3}, {"dev:x", 5, 4}, {"a", 1, 0}, {"", 0, 0},
        {"/", 1, 1}, {"/abc", 4, 1}, {"\\\\srv", 5, 5}, // no second separator: the whole length
        {"relative/path", 13, 0}, {"c:\\x", 4, 3},
        {"dev:x", 3, 0}, // the colon lies beyond the length
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(GetRootLength(c.path, c.length), c.expected) << c.path << " / " << c.length;
    }
}

class FileSysLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any device exists; the relative paths below are joined to it.
        mManager.SetCurrentDirectory("host:/data");
        mDefault = mManager.AddDevice(nullptr);
        mHost = mManager.AddDevice(&mHostDriver);
        mOther = mManager.AddDevice(&mOtherDriver);
    }

    FileSysTest::StubDriver mHostDriver {"host:"};
    FileSysTest::StubDriver mOtherDriver {"other:"};
    Manager mManager;
    Device* mDefault = nullptr;
    Device* mHost = nullptr;
    Device* mOther = nullptr;
};

TEST_F(FileSysLookup, FullPathsJoinTheCurrentDirectory)
{
    const std::pair<const char*, const char*> cases[] = {
        {"./a.dat", "host:/data/a.dat"},
        {".//a.dat", "host:/a.dat"},
        {"a.dat", "host:/data/a.dat"},
        {"/a.dat", "/a.dat"},
        {"other:/a.dat", "other:/a.dat"},
    };
    for (const auto& [path, expected] : cases) {
        char full[Manager::kPathCapacity];
        // Filled with 'x' so that a result written without its terminator fails the string
        // comparison.
        std::memset(full, 'x', sizeof(full));
        // Per the table, "./" and bare names join "host:/data", ".//" keeps only the current
        // directory's device, and paths with a root or a device prefix come back unchanged.
        Device::GetInstance(path, full);
        EXPECT_STREQ(full, expected) << path;
    }
}

TEST_F(FileSysLookup, DevicesByPrefixAbsolutePathOrDefault)
{
    const std::pair<const char*, Device*> cases[] = {
        {"host:/x", mHost}, {"OTHER:x", mOther}, // names compare without regard to case
        {"/abs/x", mHost}, // first named device that is not the default
        {"./x", mHost}, {"x", mDefault}, {"nope:/x", nullptr},
        {"sixteen-chars-x:/x", nullptr}, // prefix over 15 characters
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(Device::GetInstance(path), expected) << path;
    }
    // With a full path, "./x" resolves through the current directory's device.
    char full[Manager::kPathCapacity];
    // With a buffer, the bare "x" gives the host device, whereas without one the table expects the
    // default device.
    EXPECT_EQ(Device::GetInstance("x", full), mHost);
}

} // namespace
