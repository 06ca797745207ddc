// The JSON tuning base: which candidate file is read and what reaches ParseJson.
#include "files/tuning/OverrrideSystemManager.h"
#include "files/io/IOTestSupport.h"
#include "files/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixture directory with a trailing slash, so file names append directly; kDir on its own names
// the directory itself, which one case uses as a candidate that must be skipped.
const std::string kDir = std::string(DAVIVOV_FIXTURES_DIR) + "/tuning/";

// A tuned object with built-in values that its file may override.
class TunedThing : public Qorv::OverrrideSystemManager {
public:
    using OverrrideSystemManager::OverrrideSystemManager;

    // Built-in values that a file may replace. A case that parses nothing expects them unchanged:
    // speed 1 and name "built-in".
    int mSpeed = 1;
    std::string mName = "built-in";
    // Counts calls from the base. This tells a file that was never handed over apart from one
    // whose text changed nothing.
    int mParses = 0;
    // Set when the reader reports an error event. The base hands the text over as it is, so broken
    // JSON shows up only here.
    bool mParseFailed = false;

protected:
    // The base calls this with the text of the file it read. It walks reader events up to the end
    // of the document, stops at the first error event, and passes every other event to Apply.
    void ParseJson(const std::string& text) override
    {
        ++mParses;
        Qorv::Json::JsonReader reader(m_allocator);
        reader.SetString(text.data(), static_cast<uint32_t>(text.size()), false);
        // Keeps the last member name across events, so a value event is matched with the name read
        // just before it.
        std::string member;
        for (int event = reader.Read(); event != Qorv::Json::JsonReader::kEventEndDocument;
             event = reader.Read()) {
            if (event == Qorv::Json::JsonReader::kEventError) {
                mParseFailed = true;
                return;
            }
            Apply(reader, event, member);
        }
    }

private:
    // Only an integer after "speed" or a string after "name" is applied. A value of another type,
    // or under another name, leaves the fields as they are. The name is not tied to a nesting
    // level, so a nested member with one of these names would also match.
    void Apply(Qorv::Json::JsonReader& reader, int event, std::string& member)
    {
        if (event == Qorv::Json::JsonReader::kEventName) {
            member = reader.GetName();
        } else if (member == "speed" && event == Qorv::Json::JsonReader::kEventInteger) {
            mSpeed = static_cast<int>(reader.GetInteger());
        } else if (member == "name" && event == Qorv::Json::JsonReader::kEventString) {
            mName = reader.GetString();
        }
    }
};

TEST(OverrrideSystemManagerTest, FirstCandidateThatOpensIsTheOneRead)
{
    // The paths are tried in order. parses is the expected number of ParseJson calls, and the
    // GetJsonText check below is derived from it.
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        int speed; // 1 and "built-in": nothing parsed
        const char* tunedName;
        int parses;
    };
    // "first is empty" shows that an empty file ends the search: first.json comes after it, yet
    // nothing is parsed and the built-ins stay. "none opens" also includes an empty path string.
    const Case cases[] = {
        {"missing then existing", {kDir + "missing.json", kDir + "second.json"}, 9, "from second",
            1},
        {"both exist", {kDir + "first.json", kDir + "second.json"}, 7, "from first", 1},
        {"first is empty", {kDir + "empty.json", kDir + "first.json"}, 1, "built-in", 0},
        {"a directory is skipped", {kDir, kDir + "first.json"}, 7, "from first", 1},
        {"none opens", {kDir + "missing.json", ""}, 1, "built-in", 0},
        {"no candidates", {}, 1, "built-in", 0},
    };
    // A fresh object for each case, so values and counts start from the built-ins.
    for (const Case& c : cases) {
        TunedThing thing(&IOTest::Allocator());
        thing.SetJsonFilePath(c.paths);
        EXPECT_EQ(thing.mSpeed, c.speed) << c.name;
        EXPECT_EQ(thing.mName, c.tunedName) << c.name;
        EXPECT_EQ(thing.mParses, c.parses) << c.name;
        // The stored text is empty exactly when nothing reached ParseJson.
        EXPECT_EQ(thing.GetJsonText().empty(), c.parses == 0) << c.name;
    }
}

TEST(OverrrideSystemManagerTest, NewPathReplacesTheOldListAndRereads)
{
    TunedThing thing(&IOTest::Allocator());
    thing.SetJsonFilePath(std::vector<std::string> {kDir + "first.json", kDir + "second.json"});
    EXPECT_EQ(thing.mName, "from first");
    // The single-path overload replaces the whole list and reads again at once.
    thing.SetJsonFilePath(kDir + "second.json");
    EXPECT_EQ(thing.GetJsonFilePaths(), std::vector<std::string> {kDir + "second.json"});
    EXPECT_EQ(thing.mName, "from second");
    EXPECT_EQ(thing.mSpeed, 9);
    // A path that does not open clears the stored text. It leaves the values from second.json in
    // place and makes no further ParseJson call, so the count stays at 2.
    thing.SetJsonFilePath(kDir + "missing.json");
    EXPECT_TRUE(thing.GetJsonText().empty()); // the text of the last read is cleared
    EXPECT_EQ(thing.mParses, 2);
    thing.ReadJsonData(); // nothing opens: values stay
    EXPECT_EQ(thing.mName, "from second");
}

TEST(OverrrideSystemManagerTest, TextReachesParseJsonWhole)
{
    TunedThing thing(&IOTest::Allocator());
    // The file is cut off mid-object. It is still passed whole, and the failure is reported only
    // through the derived class's flag.
    thing.SetJsonFilePath(kDir + "broken.json");
    EXPECT_EQ(thing.GetJsonText(), "{\"speed\": 3,");
    EXPECT_EQ(thing.mParses, 1);
    EXPECT_TRUE(thing.mParseFailed); // the derived class's concern
}

TEST(OverrrideSystemManagerTest, WithoutAllocatorNothingIsRead)
{
    // With a null allocator, setting a path reads nothing and keeps the built-ins.
    TunedThing thing(nullptr);
    thing.SetJsonFilePath(kDir + "first.json");
    EXPECT_EQ(thing.mParses, 0);
    EXPECT_EQ(thing.mName, "built-in");
}

TEST(OverrrideSystemManagerTest, NoExternalStorageOnThisHost)
{
    // On this host there is no external storage, and the answer is an empty string.
    EXPECT_EQ(Qorv::OverrrideSystemManager::GetExternalStorage(), "");
}

} // namespace
