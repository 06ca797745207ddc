// The SDK's Foundation: archives, JSON, notifications across threads,
// main-thread timers and queue on the virtual clock, serial queues, user
// defaults and date texts.
#include "SdkFixture.h"

#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/DateFormatter.h"
#include "sdk/foundation/Dictionary.h"
#include "sdk/foundation/Json.h"
#include "sdk/foundation/SerialQueue.h"
#include "sdk/foundation/Timer.h"
#include "sdk/foundation/UserDefaults.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace Korrin::Foundation;

// An Object value, which archiving and user defaults are expected to refuse.
class Thing : public Object {
public:
    std::string description() const override { return "thing"; }
};

// Wraps the integer depth in depth arrays; for example, Nested(2) is [[2]], and Nested(0) is the
// bare integer.
Value Nested(int depth)
{
    Value value = Value::integer(depth);
    for (int i = 0; i < depth; ++i)
        value = Array {value};
    return value;
}

class FoundationTest : public SdkTest::Fixture { };

TEST(ArchiverTest, EveryKindRoundTripsAndAnObjectDoesNotArchive)
{
    // The values cover edge cases: INT64_MIN, negative zero, UTF-8 text, empty bytes, a negative
    // date, an empty dictionary key, and nesting exactly at kMaxDepth.
    const Value values[] = {Value(), Value::boolean(false), Value::boolean(true),
        Value::integer(INT64_MIN), Value::real(-0.0), Value("t\xC3\xA9xt"), Value(Bytes {}),
        Value(Bytes {0, 255}), Value(Date {-1.5}),
        Value(Array {Value(), Value("a"), Dictionary {{"k", Value::integer(1)}}}),
        Value(Dictionary {{"", Value("empty key")}, {"b", Array {}}}), Nested(Archiver::kMaxDepth)};
    for (const Value& value : values) {
        const auto bytes = Archiver::archive(value);
        ASSERT_TRUE(bytes) << value.description();
        EXPECT_EQ(Archiver::unarchive(*bytes), value) << value.description();
    }
    // An Object at the top level or inside an array, or nesting one level past kMaxDepth, makes
    // archiving fail.
    EXPECT_FALSE(Archiver::archive(Value(std::make_shared<Thing>())));
    EXPECT_FALSE(Archiver::archive(Array {Value(std::make_shared<Thing>())}));
    EXPECT_FALSE(Archiver::archive(Nested(Archiver::kMaxDepth + 1)));
}

TEST(ArchiverTest, AnythingButOneWholeArchiveReadsAsNothing)
{
    const Bytes good = *Archiver::archive(Dictionary {{"a", Value::integer(1)}, {"b", Value("x")}});
    Bytes unsorted = good;
    std::swap(unsorted[14], unsorted[28]); // the keys "a" and "b" change places
    Bytes deep = *Archiver::archive(Nested(Archiver::kMaxDepth));
    // The five bytes inserted after the magic and version add one nesting level, so the archive is
    // one level deeper than kMaxDepth allows.
    deep.insert(deep.begin() + 5, {'A', 1, 0, 0, 0});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case has a single defect, and each has to make unarchive return nothing. The check
    // after the loop confirms that the undamaged archive reads.
    const Case cases[] = {
        {"empty", {}},
        {"another magic", {'K', 'R', 'N', 'B', 1, 'N'}},
        {"another version", {'K', 'R', 'N', 'A', 2, 'N'}},
        {"no value", {'K', 'R', 'N', 'A', 1}},
        {"an unknown tag", {'K', 'R', 'N', 'A', 1, 'Z'}},
        {"a trailing byte", {'K', 'R', 'N', 'A', 1, 'N', 0}},
        {"a cut integer", {'K', 'R', 'N', 'A', 1, 'I', 1, 2}},
        {"a text longer than the rest", {'K', 'R', 'N', 'A', 1, 'S', 9, 0, 0, 0, 'a'}},
        {"a count larger than the rest", {'K', 'R', 'N', 'A', 1, 'A', 0xFF, 0xFF, 0xFF, 0x7F}},
        {"keys out of order", unsorted},
        {"too deep", deep},
        {"a cut archive", Bytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Archiver::unarchive(c.bytes)) << c.what;
    EXPECT_TRUE(Archiver::unarchive(good));
}

TEST(JsonTest, ObjectsAndArraysReadAndWriteBack)
{
    const auto value = Json::parse(R"([1, -2, 2.5, "a\u00e9\n", true, false, null, {"k": {}}])");
    ASSERT_TRUE(value);
    EXPECT_EQ(Json::write(*value), "[1,-2,2.5,\"a\xC3\xA9\\u000a\",true,false,null,{\"k\":{}}]");
    EXPECT_EQ(Json::parse(*Json::write(*value)), value);
    struct Case {
        const char* text;
        bool parses;
    };
    // Only an object or an array parses at the top level. A trailing comma, trailing text and
    // empty input are rejected.
    const Case cases[] = {{"{}", true}, {"[]", true}, {"1", false}, {"\"x\"", false},
        {"{\"a\":1,}", false}, {"{\"a\":1} x", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Json::parse(c.text).has_value(), c.parses) << c.text;
    // For a repeated key, the last value wins.
    EXPECT_EQ(Json::parse(R"({"a": 1, "a": 2})")->dictionary().get("a"), Value::integer(2));
    // Nesting kMaxDepth + 1 arrays deep is rejected when read.
    EXPECT_FALSE(
        Json::parse(std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']')));
    // Infinity and Date values have no JSON form, so writing them fails.
    EXPECT_FALSE(Json::write(Value::real(1.0 / 0.0)));
    EXPECT_FALSE(Json::write(Value(Date {})));
}

TEST_F(FoundationTest, NotificationsArriveOnThePostersThread)
{
    NotificationCenter center;
    std::vector<std::thread::id> threads;
    std::vector<std::string> received;
    // Records the thread each delivery runs on, which shows that delivery happens on the posting
    // thread.
    center.addObserver(this, "n", [&](const Notification& n) {
        threads.push_back(std::this_thread::get_id());
        received.push_back(n.userInfo.get("k").text());
    });
    int other = 0;
    // This observer removes itself during its own delivery, so it runs for the first post only.
    center.addObserver(&other, "n", [&](const Notification&) {
        ++other;
        center.removeObserver(&other); // removing itself while delivered
    });
    std::thread poster([&] {
        center.post("n", nullptr, Dictionary {{"k", Value("from thread")}});
    });
    const std::thread::id posterId = poster.get_id();
    poster.join();
    center.post("n", nullptr, Dictionary {{"k", Value("from main")}});
    // A post under another name reaches neither observer.
    center.post("other name");
    EXPECT_EQ(threads, (std::vector<std::thread::id> {posterId, std::this_thread::get_id()}));
    EXPECT_EQ(received, (std::vector<std::string> {"from thread", "from main"}));
    EXPECT_EQ(other, 1);
    center.removeObserver(this, "n");
    // After this removal nothing is left under "n", because the second observer removed itself
    // earlier.
    EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST_F(FoundationTest, TimersRunOnTheMainLoopAtTheirInterval)
{
    std::vector<double> once;
    std::vector<double> repeated;
    const auto oneShot = Timer::scheduledTimer(0.5, false, [&] { once.push_back(Now()); });
    const auto repeating = Timer::scheduledTimer(0.3, true, [&] { repeated.push_back(Now()); });
    // On the virtual clock up to 1.0, the one-shot timer fires at 0.5 and the repeating timer at
    // 0.3, 0.6 and 0.9, which is three times.
    RunUntil(1.0);
    EXPECT_THAT(once, ::testing::ElementsAre(::testing::DoubleNear(0.5, 1e-9)));
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeated.size(), 3u);
    std::thread([&] { repeating->invalidate(); }).join();
    RunUntil(2.0);
    EXPECT_EQ(repeated.size(), 3u) << "invalidated from another thread";

    std::shared_ptr<Timer> late;
    // Created at virtual time 2.0 off the main thread, this timer does not fire until the main
    // loop runs again.
    std::thread([&] {
        late = Timer::scheduledTimer(0.25, false, [&] { once.push_back(Now()); });
    }).join();
    RunUntil(3.0);
    ASSERT_EQ(once.size(), 2u);
    EXPECT_GT(once[1], 2.0) << "put on the loop by the main thread, then run an interval later";
}

TEST_F(FoundationTest, WorkFromOtherThreadsRunsOnTheMainThreadInOrder)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            MainQueue::async([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    }).join();
    // Work posted from another thread waits; a single RunOnce then runs all three items, in the
    // order posted, on the main thread.
    EXPECT_TRUE(order.empty());
    mLoop.RunOnce();
    EXPECT_EQ(order, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(SerialQueueTest, WorkRunsInOrderOnTheQueuesThread)
{
    std::vector<int> order;
    std::thread::id worker;
    {
        // The checks after this block find all 52 items done, so leaving the scope runs the
        // queue's pending work before the queue is gone.
        SerialQueue queue("test queue");
        for (int i = 0; i < 50; ++i)
            queue.async([&, i] { order.push_back(i); });
        // sync waits for the 50 queued items to finish. The nested sync inside it runs inline on
        // the queue's thread instead of waiting on itself.
        queue.sync([&] {
            worker = std::this_thread::get_id();
            queue.sync([&] { order.push_back(50); }); // runs at once on the queue itself
        });
        queue.async([&] { order.push_back(51); });
    }
    ASSERT_EQ(order.size(), 52u);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(FoundationTest, UserDefaultsOutliveTheProcessAndADamagedFileReadsEmpty)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults.setObject(Value(R"({"tag":"v"})"), "KorrinTargetedCrossPromotion"));
    EXPECT_TRUE(defaults.setObject(Value::integer(3), "count"));
    // An Object cannot be stored, so setObject reports false.
    EXPECT_FALSE(defaults.setObject(Value(std::make_shared<Thing>()), "object"));
    defaults.removeObjectForKey("count");

    // Another data directory and back: the file is read anew.
    Platform::Os::StoragePaths::SetDataDirectory(mRoot.c_str());
    EXPECT_TRUE(defaults.objectForKey("KorrinTargetedCrossPromotion").isNull());
    Platform::Os::StoragePaths::SetDataDirectory(DataPath().c_str());
    EXPECT_EQ(defaults.stringForKey("KorrinTargetedCrossPromotion"), R"({"tag":"v"})");
    EXPECT_TRUE(defaults.objectForKey("count").isNull());
    EXPECT_FALSE(std::filesystem::exists(UserDefaults::path() + ".tmp"));

    // The file now holds a text tag with no length after it. Switching directories away and back
    // forces the file to be read again.
    SdkTest::WriteBytes(UserDefaults::path(), {'K', 'R', 'N', 'A', 1, 'S'});
    Platform::Os::StoragePaths::SetDataDirectory(mRoot.c_str());
    defaults.objectForKey("x");
    Platform::Os::StoragePaths::SetDataDirectory(DataPath().c_str());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(defaults.objectForKey("KorrinTargetedCrossPromotion").isNull());
    EXPECT_THAT(testing::internal::GetCapturedStdout(), ::testing::HasSubstr("damaged"));
}

TEST(DateFormatterTest, PatternsInUtc)
{
    // "YYYY" is the week-based year, and this Monday begins the week numbered in 2019, whereas
    // "yy" gives the calendar year 18. A doubled quote writes a single literal quote.
    const Date date {1546297200.125}; // Monday 31 December 2018, 23:00:00.125
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"[yyyy-MM-dd HH:mm:ss.SSS]", "[2018-12-31 23:00:00.125]"},
        {"YYYY yy", "2019 18"},
        {"EEE, d MMM, h a", "Mon, 31 Dec, 11 PM"},
        {"EEEE MMMM", "Monday December"},
        {"'at' HH 'o''clock' ''", "at 23 o'clock '"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, DateFormatter::kUtc).stringFromDate(date), c.text)
            << c.pattern;
}

} // namespace
