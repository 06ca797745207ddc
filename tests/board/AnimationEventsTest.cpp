/*
 * Tests loading animation event tracks. Binary files are written into a scratch directory that is
 * registered with TXFileManager as an application search location, loaded with
 * VantryAnimationEvents::init, and queried by time window or by index. A track comes either from
 * EventTrack source text, through ParseSource and then WriteTrack, or from raw bytes built with
 * Bytes. The suite setup must run before any load, and the suite teardown deletes the directory
 * and shuts the file manager down. The cases cover windows that wrap past the clip end, reading
 * records field by field, rejecting damaged files while the last good track stays, and the limits
 * the source parser enforces.
 */
#include "board/scene/VantryAnimationEvents.h"
#include "engine/EngineTestSupport.h"
#include "engine/txfile/TXFileManager.h"

#include "EventTrackWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EngineTest::Bytes;
using EngineTest::ScratchDirectory;

class AnimationEventsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created once for the whole suite. Registering it lets init resolve the relative
        // "events/..." names below against it.
        s_dir = new ScratchDirectory;
        tarnex::TXFileManager::getInstance()->addSearchLocation(
            tarnex::TXFileManager::kLocationApplication, s_dir->path().c_str());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        tarnex::TXFileManager::shutdown();
    }

    // Writes a track built by the event-track builder from source text.
    bool load(VantryAnimationEvents& track, const std::string& source, float duration)
    {
        std::vector<EventTrack::Event> events;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(EventTrack::ParseSource(source, events, error)) << error;
        EXPECT_TRUE(EventTrack::WriteTrack(events, bytes, error)) << error;
        return loadBytes(track, bytes, duration);
    }
    // Each call writes a new file (track1, track2, ...), so a load never picks up a file written
    // by an earlier one.
    bool loadBytes(VantryAnimationEvents& track, const std::vector<uint8_t>& bytes, float duration)
    {
        const std::string name = "track" + std::to_string(++s_files);
        s_dir->write("events/" + name + ".bin", bytes);
        // init formats the name into "events/%s" and reads the track with the given clip duration.
        return track.init("events/%s", name.c_str(), duration);
    }

    static ScratchDirectory* s_dir;
    static int s_files;
};

ScratchDirectory* AnimationEventsTest::s_dir = nullptr;
int AnimationEventsTest::s_files = 0;

TEST_F(AnimationEventsTest, WindowsFindTheirEventsAndWrapPastTheEnd)
{
    struct Case {
        const char* track;
        float from, to;
        int count, first;
    };
    const char* threeEvents = "1 0.1 a\n2 0.5 b\n3 0.9 c\n";
    const char* twoEvents = "1 0.1 a\n2 0.95 b\n";
    // Each case is a window on a 1-second clip. count is how many events fall in it and first is
    // the index of the earliest one. A window whose end precedes its start wraps through the clip
    // end.
    const Case cases[] = {
        {threeEvents, 0.45f, 0.95f, 2, 1},
        {threeEvents, 0.95f, 0.15f, 1, 0}, // wraps: 0.1
        {threeEvents, 1.45f, 1.95f, 2, 1}, // folded back into the clip
        {threeEvents, 0.5f, 0.5f, 1, 1}, // exactly one time
        {threeEvents, 0.2f, 0.3f, 0, 0},
        {threeEvents, 0.0f, 1.0f, 3, 0},
        {threeEvents, 0.3f, 1.2f, 3, 1}, // only the end folds: 0.3 to 0.2 wraps
        {twoEvents, 0.9f, 0.2f, 2, 1}, // 0.95, then 0.1
        {twoEvents, 0.99f, 0.05f, 0, 0},
    };
    for (const Case& c : cases) {
        VantryAnimationEvents track;
        ASSERT_TRUE(load(track, c.track, 1.0f));
        EXPECT_EQ(track.getEvents(c.from, c.to), c.count) << c.from << " to " << c.to;
        EXPECT_EQ(track.getFirstIndex(), c.first) << c.from << " to " << c.to;
    }
    // A track with no events still loads, and any window finds nothing.
    VantryAnimationEvents empty;
    ASSERT_TRUE(load(empty, "# no events\n", 1.0f));
    EXPECT_EQ(empty.getEvents(0.0f, 1.0f), 0);
}

TEST_F(AnimationEventsTest, ReadsRecordsFieldByField)
{
    const std::string longName(100, 'n');
    // Layout: a 32-bit count, then for each record a 32-bit id, a float time, a 16-bit name length
    // and that many name bytes.
    const Bytes file = Bytes()
                           .i32(3)
                           .u32(0xCAFE0001)
                           .f32(0.25f)
                           .i16(100)
                           .text(longName)
                           .u32(0xCAFE0002)
                           .f32(2.5f) // past the clip: lowered to its end
                           .i16(4)
                           .text("step")
                           .u32(7)
                           .f32(1.5f)
                           .i16(0);
    VantryAnimationEvents track;
    ASSERT_TRUE(loadBytes(track, file.data(), 1.5f));
    ASSERT_EQ(track.getEventCount(), 3);
    EXPECT_EQ(track.getEventId(0), 0xCAFE0001u);
    // Names longer than 63 characters are cut when read. The reader still skips all 100 bytes, so
    // the second id is found 4 + 4 + 2 + 100 = 110 bytes after the first.
    EXPECT_EQ(std::string(track.getEventName(0)), longName.substr(0, 63));
    EXPECT_EQ(track.getEventId(1), 0xCAFE0002u); // found 110 bytes after the first
    // The stored 2.5 is lowered to the 1.5-second duration.
    EXPECT_EQ(track.getEventTime(1), 1.5f);
    EXPECT_STREQ(track.getEventName(1), "step");
    // A zero-length name reads back as an empty string.
    EXPECT_STREQ(track.getEventName(2), "");
    EXPECT_EQ(track.getDuration(), 1.5f);
}

TEST_F(AnimationEventsTest, MissingOrDamagedFilesAreRefusedAndChangeNothing)
{
    VantryAnimationEvents track;
    // A good one-event track is loaded first. Every failed init below must leave it untouched.
    ASSERT_TRUE(load(track, "9 0.5 kept\n", 1.0f));
    EXPECT_FALSE(track.init("events/%s", "no-such-track", 2.0f));

    // The cases are a short count, a negative count, a record missing, a name that runs past the
    // end, a negative name length, and a huge count followed by one record.
    const std::vector<Bytes> damaged = {
        Bytes().u16(1), // no room for the count
        Bytes().i32(-1),
        Bytes().i32(2).u32(1).f32(0.1f).i16(0), // a record short
        Bytes().i32(1).u32(1).f32(0.1f).i16(5).text("abc"), // name runs past the end
        Bytes().i32(1).u32(1).f32(0.1f).i16(-3).text("abc"),
        Bytes().i32(0x7FFFFFFF).u32(1).f32(0.1f).i16(0),
    };
    for (const Bytes& file : damaged) {
        EXPECT_FALSE(loadBytes(track, file.data(), 2.0f)) << file.size() << " bytes";
        ASSERT_EQ(track.getEventCount(), 1);
        EXPECT_STREQ(track.getEventName(0), "kept");
        EXPECT_EQ(track.getDuration(), 1.0f);
    }
}

TEST(EventTrackSourceTest, RefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* source;
        bool parses, writes;
    };
    // Source lines are "id time name". The id may be hex, the name may contain spaces and is
    // trimmed, and blank lines and lines starting with # are skipped. The parser refuses an id
    // above 32 bits; only the writer refuses times that go back.
    const Case cases[] = {
        {"0x10 0.5 step_left\n# comment\n\n  2 0.75  bounce top  \n", true, true},
        {"1 0.5\n", false, false}, // no name
        {"x 0.5 a\n", false, false}, {"1 -0.5 a\n", false, false},
        {"0x100000000 0.5 a\n", false, false},
        {"1 0.5 a\n2 0.25 b\n", true, false}, // times go back
    };
    for (const Case& c : cases) {
        std::vector<EventTrack::Event> events;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(EventTrack::ParseSource(c.source, events, error), c.parses) << c.source;
        if (c.parses) {
            EXPECT_EQ(EventTrack::WriteTrack(events, bytes, error), c.writes) << c.source;
        }
    }
    std::vector<EventTrack::Event> events;
    std::string error;
    ASSERT_TRUE(
        EventTrack::ParseSource("0x10 0.5 step_left\n2 0.75  bounce top  \n", events, error));
    ASSERT_EQ(events.size(), 2u);
    // The hex id 0x10 is read as 16.
    EXPECT_EQ(events[0].id, 16u);
    EXPECT_EQ(events[1].name, "bounce top");
}

} // namespace
