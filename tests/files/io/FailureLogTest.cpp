// Failures of the file layer are logged with the area's tag where they are
// returned; a reader asking for a file that is not there is not a failure.
#include "files/ini/FileReplacement.h"
#include "files/io/FileStream.h"
#include "files/io/IOTestSupport.h"
#include "files/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Qorv::IO;

// Each case captures standard output around one call and looks for the "[Files] " tag, so the
// check depends on the log being written to stdout.
TEST(FailureLogTest, FailuresAreLoggedWithTheFilesTag)
{
    IOTest::ScratchDirectory scratch;
    const std::string missingFolder = (scratch.Path() / "no-such-folder" / "file.bin").string();
    const std::string missingFile = (scratch.Path() / "absent.bin").string();
    const std::string folderPath = scratch.Path().string();
    struct Case {
        const char* what;
        std::function<bool()> fails;
        bool logged;
    };
    const Case cases[] = {
        {"write into a missing folder",
            [&] {
                FileStream file(missingFolder.c_str());
                // Creating a file under a folder that does not exist fails and must be logged.
                return !file.Open(kAccessWrite, kCreateAlways, 0, 0);
            },
            true},
        {"open a folder as a file for writing",
            [&] {
                FileStream file(folderPath.c_str());
                return !file.Open(kAccessWrite, kOpenAlways, 0, 0);
            },
            true},
        {"replace a file in a missing folder",
            [&] { return !ReplaceFileContents(missingFolder.c_str(), "abc", 3); }, true},
        {"read a file that is not there",
            [&] {
                FileStream file(missingFile.c_str());
                // A missing file opened for reading only must fail without writing any log line.
                return !file.Open(kAccessRead, kOpenExisting, 1, 0);
            },
            false},
        {"add a damaged string pack",
            [] {
                Qorv::Localization::LocalizationManager strings(nullptr, nullptr, nullptr, nullptr);
                const uint8_t junk[16] = {1, 2, 3};
                // A 16-byte buffer that is not a valid string pack must be refused with -1 and
                // logged under the same tag.
                return strings.AddStrings(junk, sizeof(junk)) == -1;
            },
            true},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const bool failed = c.fails();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(failed) << c.what;
        // The captured log is printed with any failure, to show what was or was not written.
        EXPECT_EQ(log.find("[Files] ") != std::string::npos, c.logged) << c.what << ": " << log;
    }
}

} // namespace
