/*
 * Tests of IniFileConfigParser. They parse INI text from a memory stream into a Properties target
 * for a given platform and device name. The cases cover how [default], [platform: ...] and
 * [device: ...] sections override each other, which section headers match, how keys and section
 * names are treated for case, and reuse of one parser for several streams.
 */
#include "shell/framework/configuration/IniFileConfigParser.h"
#include "files/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Qorv::Brisel;
using Qorv::Allocator::ICoreAllocator;

// Parses `text` for the platform and device names into `target`.
void Parse(const std::string& text, Properties& target, const char* platform, const char* device)
{
    // The stream is built over bytes.data(), so the text is copied into a local string that
    // outlives the Parse call.
    std::string bytes = text;
    Qorv::IO::MemoryStream stream(bytes.data(), uint32_t(bytes.size()), true, false);
    IniFileConfigParser parser(ICoreAllocator::GetDefaultAllocator());
    parser.Parse(&stream, target, platform, device);
}

// In this file the sections appear in the order default, platform, device. Tracing the cases:
// Linux/my-desk gives 3, Linux/other gives 2, iOS/MY-DESK gives 3 because the device name matches
// without case, and iOS/other falls back to 1.
TEST(IniFileConfigParser, DeviceOverPlatformOverDefault)
{
    const std::string file = "[default]\nx = 1\ny = d\n"
                             "[platform: linux]\nx = 2\n"
                             "[device: my-desk]\nx = 3\n";
    struct Case {
        const char* platform;
        const char* device;
        const char* x;
    };
    const Case cases[] = {
        {"Linux", "my-desk", "3"},
        {"Linux", "other", "2"},
        {"iOS", "MY-DESK", "3"},
        {"iOS", "other", "1"},
    };
    for (const Case& c : cases) {
        Properties target;
        // The parse overwrites "before", while "kept", which is absent from the file, survives.
        // Parsing merges into the target rather than clearing it.
        target.AddProperty("x", "before");
        target.AddProperty("kept", "yes");
        Parse(file, target, c.platform, c.device);
        EXPECT_STREQ(target.GetProperty("x"), c.x) << c.platform << " " << c.device;
        EXPECT_STREQ(target.GetProperty("y"), "d");
        EXPECT_STREQ(target.GetProperty("kept"), "yes");
    }
}

// Expected results for these headers: case and extra spaces are ignored, a platform list is split
// on commas, "platforms", "plat form" and "other" never apply, default applies whatever follows
// its colon, and a device must match the whole name, so "boxes" does not match "box".
TEST(IniFileConfigParser, SectionNamesAndTheirItems)
{
    struct Case {
        const char* header;
        bool applies; // on platform "Linux", device "box"
    };
    const Case cases[] = {
        {"[ Platform :  android ,  LINUX ]", true},
        {"[platform: android, ios]", false},
        {"[platforms: linux]", false},
        {"[plat form: linux]", false},
        {"[DEFAULT: anything, at all]", true},
        {"[  Default  ]", true},
        {"[device:box]", true},
        {"[device: boxes]", false},
        {"[other: linux]", false},
    };
    for (const Case& c : cases) {
        Properties target;
        Parse(std::string(c.header) + "\nkey = v\n", target, "Linux", "box");
        EXPECT_EQ(target.HasProperty("key"), c.applies) << c.header;
    }
}

TEST(IniFileConfigParser, KeysAreLowerCasedAndSectionsMatchedWithoutCase)
{
    Properties target;
    Parse("[DEFAULT]\nuseOGLES2011 = true\n[Platform: Linux]\nZ = 9\n", target, "linux", "");
    // The key written as useOGLES2011 is found under its lower-case form. Lookup with upper case
    // also succeeds.
    EXPECT_TRUE(target.GetPropertyAsBool("useogles2011"));
    EXPECT_STREQ(target.GetProperty("USEOGLES2011"), "true");
    EXPECT_STREQ(target.GetProperty("z"), "9");
    // Exactly two keys are stored, and the first one in the map is the lower-cased name.
    ASSERT_EQ(target.GetPropertyMap().size(), 2u);
    EXPECT_EQ(std::string(target.GetPropertyMap().begin()->first.c_str()), "useogles2011");
}

TEST(IniFileConfigParser, ParserCanBeUsedAgain)
{
    IniFileConfigParser parser(ICoreAllocator::GetDefaultAllocator());
    Properties first, second;
    // Binding by value gives a mutable copy of each string, whose data() the stream takes.
    for (auto [text, target] : {std::pair<std::string, Properties*> {"[default]\na=1\n", &first},
             {"[default]\nb=2\n", &second}}) {
        Qorv::IO::MemoryStream stream(text.data(), uint32_t(text.size()), true, false);
        parser.Parse(&stream, *target, "linux", "");
    }
    EXPECT_TRUE(first.HasProperty("a"));
    // The second parse sees nothing from the first, so the parser keeps no items between calls.
    EXPECT_FALSE(second.HasProperty("a"));
    EXPECT_TRUE(second.HasProperty("b"));
}

} // namespace
