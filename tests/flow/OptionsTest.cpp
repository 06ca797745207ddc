#include "FlowFixture.h"

#include "audio/game/AudioManager.h"
#include "rules/VantryPreferences.h"

namespace {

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

class ControllerStart : public FlowTest {
protected:
    void SetUp() override
    {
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
    o.markTutorialShown(5);
    o.markTutorialShown(31);
    o.markTutorialShown(40);
    o.playerName[0] = u'Z';
    controller->optionsSave();
    // Mode 1 forgets the speed-die steps (31 to 46).
    EXPECT_TRUE(o.isTutorialShown(5));
    EXPECT_FALSE(o.isTutorialShown(31));
    EXPECT_FALSE(o.isTutorialShown(40));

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
    GameController::s_options.tutorialsShown[0] = 0xF0;
    GameController::s_options.tutorialsShown[1] = 0x3;
    controller->optionsSave();
    uint32_t shown[2] = {};
    ASSERT_EQ(VantryPreferences::load("option.tutorialsShown", shown, 8), 1);
    EXPECT_EQ(shown[0], 1u);
    EXPECT_EQ(shown[1], 0u);
}

TEST_F(ControllerStart, AMusicStateOutOfRangeFollowsTheVolume)
{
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
    controller->optionsSave();
    controller->coppaSave();
    EXPECT_FALSE(VantryPreferences::exists("option.volume"));
    EXPECT_FALSE(VantryPreferences::exists("option.coppaage"));
}
