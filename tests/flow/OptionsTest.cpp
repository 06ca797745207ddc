/*
 * Checks how the controller loads and stores its options and age record through the preferences
 * store. The tests cover the defaults of a fresh OptionsData, what init does on an empty store, a
 * save and reload round trip, the tutorial bits each mode keeps, and an out-of-range music state.
 * They also check that nothing is written before the store is ready, and that the age rises once a
 * year. The age cases replace the platform wall clock with noon UTC of a chosen date and restore
 * the real clock in teardown.
 */
#include "FlowFixture.h"

#include "audio/game/AudioManager.h"
#include "platform/os/Clock.h"
#include "rules/VantryPreferences.h"

#include <chrono>

namespace {

// Starts from the fallback so that a key load does not fill comes back unchanged. The tests pass
// fallbacks such as 9 or -7, which no stored value takes, so a missing key cannot pass as a real
// one.
template <typename T> T Stored(const char* key, T fallback)
{
    T value = fallback;
    VantryPreferences::load(key, &value, int(sizeof value));
    return value;
}

} // namespace

TEST(OptionDefaults, BeforeAnythingIsLoaded)
{
    const OptionsData o;
    EXPECT_EQ(o.tutorialMode, OptionsData::kTutorialsAlways);
    EXPECT_EQ(o.animations, 1);
    EXPECT_EQ(o.telemetry, 1);
    EXPECT_FLOAT_EQ(o.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(o.effectsVolume, 1.0f);
    EXPECT_EQ(GameController::kDefaultEnvironment, "RANDOM");
    EXPECT_EQ(GameController::kFTUEEnvironment, "Kitchen");
}

// Starts the controller neither connected nor with rules loaded. Tests can then look at it before
// init, or call init themselves.
class ControllerStart : public FlowTest {
protected:
    void SetUp() override
    {
        // Both switches are set before FlowTest::SetUp runs, which builds the controller the tests
        // use.
        connect = false;
        loadRules = false;
        FlowTest::SetUp();
    }
};

TEST_F(ControllerStart, ConstructedBeforeInitHasNoManagers)
{
    EXPECT_EQ(controller->getState(), kStateNone);
    EXPECT_EQ(controller->saveGameMgr(), nullptr);
    EXPECT_EQ(controller, GameController::GetInstance());
}

TEST_F(ControllerStart, InitOnAnEmptyStoreTakesTheDefaults)
{
    controller->init(nullptr);
    EXPECT_NE(controller->saveGameMgr(), nullptr);
    EXPECT_EQ(controller->m_bPrefsReady, 1);
    EXPECT_EQ(controller->m_bFTUE2, 1);
    // The fallback of 9 tells a stored 1 apart from a missing key.
    EXPECT_EQ(Stored<uint8_t>("option.ftue2", 9), 1);
    EXPECT_EQ(controller->m_bFirstTimeUser, 1);
    EXPECT_EQ(controller->m_iAge, -1);
    EXPECT_FALSE(VantryPreferences::exists("option.coppaage"));
    EXPECT_EQ(GameController::s_options.tutorialMode, OptionsData::kTutorialsAlways);
    EXPECT_STREQ(GameController::s_options.environment, "RANDOM");
    // No data network: no promotion request.
    EXPECT_EQ(calls("FarcastAPI::FetchDisplayItems"), 0);
    // The table-top kind of game starts with the turn timer.
    EXPECT_EQ(controller->m_LastHouseRules[2].houseRuleFlag5, 1);
}

TEST_F(ControllerStart, OptionsSurviveARestart)
{
    controller->init(nullptr);
    OptionsData& o = GameController::s_options;
    o.musicVolume = 0.25f;
    o.dice = 3;
    o.tutorialMode = OptionsData::kTutorialsClassic;
    // Step 5 lies outside the 31 to 46 range, so it is the only one of these three marks that the
    // save keeps.
    o.markTutorialShown(5);
    o.markTutorialShown(31);
    o.markTutorialShown(40);
    o.playerName[0] = u'Z';
    controller->optionsSave();
    // Mode 1 forgets the speed-die steps (31 to 46).
    EXPECT_TRUE(o.isTutorialShown(5));
    EXPECT_FALSE(o.isTutorialShown(31));
    EXPECT_FALSE(o.isTutorialShown(40));

    // Resetting the global options and restarting means the checks below only pass if the values
    // come back from the store.
    GameController::s_options = OptionsData();
    restart();
    controller->optionsLoad();
    EXPECT_FLOAT_EQ(o.musicVolume, 0.25f);
    EXPECT_EQ(o.dice, 3);
    EXPECT_EQ(o.tutorialMode, OptionsData::kTutorialsClassic);
    EXPECT_TRUE(o.isTutorialShown(5));
    // The name the player chose is read back, not only stored.
    EXPECT_EQ(o.playerName[0], u'Z');
}

TEST_F(ControllerStart, TutorialModeOffStoresOnlyTheFirstStep)
{
    controller->init(nullptr);
    GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    // None of these bits is bit 0, yet the first stored word is 1 and the second 0. With tutorials
    // off, save writes only the first step, whatever was marked.
    GameController::s_options.tutorialsShown[0] = 0xF0;
    GameController::s_options.tutorialsShown[1] = 0x3;
    controller->optionsSave();
    uint32_t shown[2] = {};
    // Eight bytes cover the two 32-bit words of the shown-tutorial bits.
    ASSERT_EQ(VantryPreferences::load("option.tutorialsShown", shown, 8), 1);
    EXPECT_EQ(shown[0], 1u);
    EXPECT_EQ(shown[1], 0u);
}

TEST_F(ControllerStart, AMusicStateOutOfRangeFollowsTheVolume)
{
    // A music state of 5 is out of range. With a stored volume of 0 it is expected to load as 1,
    // with the audio manager at mode 255 and zero volume.
    const int32_t state = 5;
    const float silent = 0.0f;
    VantryPreferences::save("option.musicState", &state, 4);
    VantryPreferences::save("option.volume", &silent, 4);
    restart();
    controller->init(nullptr);
    EXPECT_EQ(GameController::s_options.musicState, 1);
    EXPECT_EQ(controller->GetAudioManager()->mBGMMode, 255);
    EXPECT_FLOAT_EQ(controller->GetAudioManager()->mBGMVolume, 0.0f);
}

TEST_F(ControllerStart, NothingIsWrittenBeforeTheStoreIsReady)
{
    // init has not run, so the store is not ready and neither save may create a key.
    controller->optionsSave();
    controller->coppaSave();
    EXPECT_FALSE(VantryPreferences::exists("option.volume"));
    EXPECT_FALSE(VantryPreferences::exists("option.coppaage"));
}

namespace {

struct Date {
    int32_t year, month, day;
};

// Read by the wall-clock lambda, which captures nothing. setToday changes only this value.
uint64_t gWallClock = 0;

// Noon UTC of the date, so the local date is the same in the usual zones.
uint64_t NoonOf(Date d)
{
    using namespace std::chrono;
    // For example, {2013, 3, 1} gives the day 1 March 2013. Adding 12 hours and counting
    // nanoseconds since the epoch gives the clock value.
    const sys_days day {year {d.year} / unsigned(d.month) / unsigned(d.day)};
    return uint64_t(duration_cast<nanoseconds>((day + hours {12}).time_since_epoch()).count());
}

} // namespace

class AgeGate : public ControllerStart {
protected:
    // The base teardown runs while the fixed clock is still installed. The real clock source is
    // restored afterwards, so later tests are not pinned to a date.
    void TearDown() override
    {
        ControllerStart::TearDown();
        Platform::Os::SetWallClockSource(nullptr);
    }
    void setToday(Date d)
    {
        gWallClock = NoonOf(d);
        Platform::Os::SetWallClockSource([] { return gWallClock; });
    }
    // Writes the age and its date straight to the store. The finished-first-game key is written
    // only on request, so a case can start without it.
    static void storeAge(int32_t age, Date confirmed, bool withFinishedKey)
    {
        VantryPreferences::save("option.coppaage", &age, 4);
        if (withFinishedKey) {
            const uint8_t finished = 1;
            VantryPreferences::save("option.coppafinishedfirstgame", &finished, 1);
        }
        VantryPreferences::save("option.coppaagetimestampyear", &confirmed.year, 4);
        VantryPreferences::save("option.coppaagetimestampmonth", &confirmed.month, 4);
        VantryPreferences::save("option.coppaagetimestampday", &confirmed.day, 4);
    }
    // The controller's record and the stored one agree on age and date.
    void expectRecord(int32_t age, Date d)
    {
        EXPECT_EQ(controller->m_iAge, age);
        EXPECT_EQ(controller->m_iAgeTimestampYear, d.year);
        EXPECT_EQ(controller->m_iAgeTimestampMonth, d.month);
        EXPECT_EQ(controller->m_iAgeTimestampDay, d.day);
        EXPECT_EQ(Stored<int32_t>("option.coppaage", -7), age);
        EXPECT_EQ(Stored<int32_t>("option.coppaagetimestampyear", -7), d.year);
        EXPECT_EQ(Stored<int32_t>("option.coppaagetimestampmonth", -7), d.month);
        EXPECT_EQ(Stored<int32_t>("option.coppaagetimestampday", -7), d.day);
    }
};

TEST_F(AgeGate, TheAgeRisesByOneYearPerLoadOnceTheAnniversaryIsReached)
{
    // Each case stores age 12 with its confirmed date, then loads twice on one fixed day. The
    // expected age and date after each load are listed.
    struct Case {
        const char* what;
        Date confirmed;
        bool finishedKey;
        Date today;
        int32_t age; // after the load at start-up
        Date date;
        int32_t ageAgain; // after a second load the same day
        Date dateAgain;
    };
    // Example: confirmed 1 March 2012 and today 1 June 2014. The first load gives 13 dated 1 March
    // 2013, and the second gives 14 dated 1 March 2014, so each load adds at most one year. A 29
    // February confirmation seen on 1 March 2013 becomes 13 dated 1 March 2013.
    const Case cases[] = {
        {"the day before the anniversary", {2012, 3, 1}, true, {2013, 2, 28}, 12, {2012, 3, 1}, 12,
            {2012, 3, 1}},
        {"on the anniversary; again the same day changes nothing", {2012, 3, 1}, true, {2013, 3, 1},
            13, {2013, 3, 1}, 13, {2013, 3, 1}},
        {"two years away: one year per load", {2012, 3, 1}, true, {2014, 6, 1}, 13, {2013, 3, 1},
            14, {2014, 3, 1}},
        {"a leap day confirmed", {2012, 2, 29}, true, {2013, 3, 1}, 13, {2013, 3, 1}, 13,
            {2013, 3, 1}},
        {"no finished-first-game key yet", {2012, 3, 1}, false, {2012, 9, 9}, 12, {2012, 3, 1}, 12,
            {2012, 3, 1}},
        {"no date stored: today becomes the date", {-1, -1, -1}, true, {2013, 5, 20}, 12,
            {2013, 5, 20}, 12, {2013, 5, 20}},
    };
    // init runs once. Each case then rewrites the store and calls coppaLoad directly.
    controller->init(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Erasing all five keys first keeps a key from the previous case, such as the finished
        // key, out of the next one.
        for (const char* key :
            {"option.coppaage", "option.coppafinishedfirstgame", "option.coppaagetimestampyear",
                "option.coppaagetimestampmonth", "option.coppaagetimestampday"})
            VantryPreferences::erase(key);
        storeAge(12, c.confirmed, c.finishedKey);
        setToday(c.today);
        EXPECT_EQ(controller->coppaLoad(), 1);
        expectRecord(c.age, c.date);
        // A missing key is written with the record.
        EXPECT_TRUE(VantryPreferences::exists("option.coppafinishedfirstgame"));

        // The second load on the same day shows whether an anniversary already counted is left
        // alone, or whether a year still due is added.
        EXPECT_EQ(controller->coppaLoad(), 1);
        expectRecord(c.ageAgain, c.dateAgain);
    }
}
