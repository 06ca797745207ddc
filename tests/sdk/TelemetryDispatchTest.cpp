// The operational-telemetry queues: limits, purging and the warning.
#include "sdk/KorrinOperationalTelemetryDispatchImpl.h"
#include "sdk/SdkFixture.h"

using Korrin::Foundation::Dictionary;
using Korrin::Foundation::NotificationCenter;
using Korrin::Foundation::Value;

namespace {

// Each threshold-warning notification appends its eventType to mWarnings, so the size of mWarnings
// is the number of warnings so far.
class TelemetryDispatchTest : public SdkTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        NotificationCenter::defaultCenter().addObserver(this,
            NOTIFICATION_OT_EVENT_THRESHOLD_WARNING,
            [this](const Korrin::Foundation::Notification& notification) {
                mWarnings.push_back(notification.userInfo.get("eventType").text());
            });
    }
    void TearDown() override
    {
        // The observer lambda captures this while the default center outlives the fixture, so the
        // observer must be removed before the base teardown.
        NotificationCenter::defaultCenter().removeObserver(this);
        Fixture::TearDown();
    }
    // Logs `count` records numbered from `first`; the warnings after each.
    std::vector<size_t> Log(const std::string& type, int first, int count)
    {
        std::vector<size_t> warnings;
        for (int n = first; n < first + count; ++n) {
            mDispatch.logEvent(type, {{"n", Value::integer(n)}});
            // Entry k holds the total warning count after record first+k, so warnings[73] belongs
            // to the 74th record.
            warnings.push_back(mWarnings.size());
        }
        return warnings;
    }

    KorrinOperationalTelemetryDispatchImpl mDispatch;
    std::vector<std::string> mWarnings;
};

TEST_F(TelemetryDispatchTest, FullQueuesLoseTheirOldestHalf)
{
    const std::vector<size_t> warnings = Log(EVENTTYPE_NETWORK_METRICS, 1, 101);
    // With the default limit of 100, a warning fires once a queue holds 75 records, and then again
    // for each record up to the 100th: records 75 to 100 make 26 warnings.
    EXPECT_EQ(warnings[73], 0u); // the 74th record
    EXPECT_EQ(warnings[74], 1u); // the 75th
    EXPECT_EQ(warnings[99], 26u);
    // The 101st record finds the queue full and drops records 1 to 50. That leaves 51 to 100, plus
    // 101, which is 51 records.
    EXPECT_EQ(warnings[100], 26u); // 51 left: below three quarters
    EXPECT_EQ(mWarnings.back(), EVENTTYPE_NETWORK_METRICS);
    const auto events = mDispatch.getEvents(EVENTTYPE_NETWORK_METRICS);
    ASSERT_EQ(events->size(), 51u);
    EXPECT_EQ(events->front().eventDictionary.get("n").integerValue(), 51);
    EXPECT_EQ(events->back().eventDictionary.get("n").integerValue(), 101);
    // getEvents drains the queue it returns, so a second call finds it empty.
    EXPECT_TRUE(mDispatch.getEvents(EVENTTYPE_NETWORK_METRICS)->empty());
}

TEST_F(TelemetryDispatchTest, LimitsZeroOneAndUnbounded)
{
    struct Case {
        int limit;
        int logged;
        size_t kept;
        int firstKept;
        size_t warnings;
    } cases[] = {
        {0, 5, 0, 0, 0},
        {1, 5, 1, 1, 5},
        {-1, 300, 300, 1, 0},
        {4, 9, 3, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        mWarnings.clear();
        mDispatch.setMaxEventCount(EVENTTYPE_TRACKING_TESSARO_PAYLOADS, c.limit);
        EXPECT_EQ(mDispatch.getMaxEventCount(EVENTTYPE_TRACKING_TESSARO_PAYLOADS), c.limit);
        Log(EVENTTYPE_TRACKING_TESSARO_PAYLOADS, 1, c.logged);
        // Draining here leaves the queue empty for the next case.
        const auto events = mDispatch.getEvents(EVENTTYPE_TRACKING_TESSARO_PAYLOADS);
        ASSERT_EQ(events->size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(events->front().eventDictionary.get("n").integerValue(), c.firstKept);
        }
        EXPECT_EQ(mWarnings.size(), c.warnings);
    }
    Log(EVENTTYPE_NETWORK_METRICS, 1, 3);
    // Setting the limit to 0 also empties a queue that already holds records.
    mDispatch.setMaxEventCount(EVENTTYPE_NETWORK_METRICS, 0);
    EXPECT_TRUE(mDispatch.getEvents(EVENTTYPE_NETWORK_METRICS)->empty());
}

TEST_F(TelemetryDispatchTest, BadRecordsAreDroppedWithALogLine)
{
    mDispatch.setMaxEventCount(EVENTTYPE_NETWORK_METRICS, 2);
    // The queue is now full at its limit of 2, and its warnings are cleared before the bad records
    // are logged.
    Log(EVENTTYPE_NETWORK_METRICS, 1, 2);
    mWarnings.clear();
    KorrinBaseCore::getInstance(); // the log prints once a core is made
    testing::internal::CaptureStdout();
    mDispatch.logEvent("other", {{"n", Value::integer(1)}});
    mDispatch.logEvent("", {{"n", Value::integer(1)}});
    mDispatch.logEvent(EVENTTYPE_NETWORK_METRICS, {});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("logEvent, unsupported OT eventType, other."), std::string::npos);
    EXPECT_NE(output.find("logEvent called with nil or empty eventType."), std::string::npos);
    EXPECT_NE(output.find("logEvent called with nil or empty eventDictionary."), std::string::npos);
    EXPECT_EQ(mWarnings.size(), 1u); // the unsupported record still ran the check
    // An unsupported type yields no queue at all, unlike a supported empty type, which yields an
    // empty list.
    EXPECT_FALSE(mDispatch.getEvents("other"));
    EXPECT_EQ(mDispatch.getEvents(EVENTTYPE_NETWORK_METRICS)->size(), 2u);
    // A type with no limit of its own reports the default of 100.
    EXPECT_EQ(mDispatch.getMaxEventCount("any other"), 100);
}

} // namespace
