/*
 * Checks the controller's saving paths through whole-game byte blobs, the dialog screen and the
 * stored preferences. The covered cases are reloading a slot mid-turn, mid-auction and mid-trade,
 * reporting a failed save once, keeping the previous save after a cut-short write, writing
 * statistics with saving off, skipping autosave in network games and counting wins on leaving a
 * game. FileSizeLimit makes writes fail by capping the process file size for its lifetime.
 * Saving::blob serializes the current game so two states can be compared byte for byte.
 */
#include "FlowFixture.h"

#include "flow/UIEvents.h"
#include "rules/GameType.h"
#include "rules/SaveFormat.h"
#include "rules/SaveGameMgr.h"
#include "rules/VantryPreferences.h"
#include "screens/Screen_Dialog.h"

#include <csignal>
#include <sys/resource.h>
#include <vector>

namespace {

// Writes beyond `bytes` into any file fail (EFBIG) while it lives.
class FileSizeLimit {
public:
    // The current limit and SIGXFSZ handler are saved first, so the destructor can restore them.
    // SIGXFSZ is ignored because its default action ends the process, and with it ignored an
    // over-limit write fails with EFBIG instead. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_Handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved file size limit and then the previous SIGXFSZ handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_Handler);
    }

private:
    rlimit m_Saved {};
    void (*m_Handler)(int) = nullptr;
};

} // namespace

class Saving : public FlowTest {
protected:
    std::vector<char> blob()
    {
        // saveGame returns the number of bytes written into the full-size buffer, and the vector
        // is trimmed to that length. Equal blobs therefore mean equal saved game state.
        std::vector<char> bytes(Game::kSaveBufferSize);
        bytes.resize(size_t(controller->game().saveGame(bytes.data(), kSaveVersionCurrent, false)));
        return bytes;
    }
    const DialogInit* dialog()
    {
        // Returns the record the dialog screen currently shows, or null when no dialog is up.
        return static_cast<Qorv::VantryDavivov::Screen_Dialog*>(
            Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(19))
            ->current();
    }
};

TEST_F(Saving, ASlotGivesBackTheGameInTheMiddleOfATurnAnAuctionOrATrade)
{
    struct Case {
        const char* what;
        void (*prepare)(NetGame&);
    };
    const Case cases[] = {
        {"turn", [](NetGame& g) { g.getPlayer(0)->setSquare(5); }},
        {"auction",
            [](NetGame& g) {
                g.initAuctionData(1, false);
                g.setPlayerAuctionBid(1, 20);
            }},
        {"trade",
            [](NetGame& g) {
                g.setPlayerAsPropertyOwner(0, 1);
                g.initTrade(0, 1);
                g.flagPropertyForTrade(1, true);
            }},
    };
    for (const Case& c : cases) {
        startGame(2, 0, 0);
        c.prepare(controller->game());
        // The slot is reset to -1 before each save. performSave then picks a slot and leaves it in
        // m_iCurrentSaveSlot, which must be 0 or more.
        controller->m_iCurrentSaveSlot = -1;
        controller->performSave();
        const int slot = controller->m_iCurrentSaveSlot;
        ASSERT_GE(slot, 0) << c.what;
        const std::vector<char> saved = blob();
        // Player 1's cash is changed after saving, so an equal blob proves the load restored the
        // slot's state.
        controller->game().getPlayer(1)->setCash(7);
        controller->loadLocalGame(slot);
        EXPECT_EQ(blob(), saved) << c.what;
        EXPECT_EQ(uiCount(kUiLocalGameLoaded), 1) << c.what;
        drainUI();
    }
}

TEST_F(Saving, AFailedSaveIsReportedOnceUntilASaveSucceeds)
{
    startGame(2, 0, 0);
    controller->performSave();
    // A save without a size limit succeeds and shows no dialog.
    ASSERT_EQ(dialog(), nullptr);
    {
        // Under a 64-byte cap the save fails and a dialog reports it. After the dialog is
        // accepted, another failing save shows no dialog.
        FileSizeLimit limit(64);
        controller->performSave();
        ASSERT_NE(dialog(), nullptr);
        static_cast<Qorv::VantryDavivov::Screen_Dialog*>(
            Qorv::VantryDavivov::ScreenManager::GetInstance()->GetScreenById(19))
            ->pressAccept();
        controller->performSave();
        EXPECT_EQ(dialog(), nullptr);
    }
    // This save succeeds, so the next failure under the cap is reported again.
    controller->performSave();
    {
        FileSizeLimit limit(64);
        controller->performSave();
        EXPECT_NE(dialog(), nullptr);
    }
}

TEST_F(Saving, ASaveCutShortLeavesThePreviousOneLoadable)
{
    startGame(2, 0, 0);
    controller->performSave();
    const int slot = controller->m_iCurrentSaveSlot;
    const std::vector<char> saved = blob();
    controller->game().getPlayer(0)->setCash(3);
    controller->game().getPlayer(1)->setSquare(9);
    {
        // A 512-byte cap cuts the new save short. Loading the slot after a restart must still give
        // the blob saved before the cash and square changed.
        FileSizeLimit limit(512);
        controller->performSave();
    }
    restart();
    controller->loadLocalGame(slot);
    EXPECT_EQ(blob(), saved);
}

TEST_F(Saving, StatisticsAreWrittenEvenWhenSavingIsOff)
{
    startGame(2, 0, 0);
    // The rule set name becomes the statistics key, so the save writes "stats.Devavor". The flag
    // keeps the slot at -1.
    GameController::s_RuleSet = "Devavor";
    controller->m_uFlags |= GameController::kFlagNoAutosave;
    controller->performSave();
    EXPECT_TRUE(VantryPreferences::exists("stats.Devavor"));
    EXPECT_EQ(controller->m_iCurrentSaveSlot, -1);
}

TEST_F(Saving, ANetworkGameNeverAutosavesButStillChecksMoney)
{
    startGame(2, 0, 0);
    controller->game().setNetworkGame(true);
    controller->game().getPlayer(0)->setCash(99999);
    // In a network game the autosave file is never written, but the most-money value still becomes
    // 99999.
    controller->performAutoSave();
    EXPECT_FALSE(VantryPreferences::exists("savegame.autodata"));
    EXPECT_EQ(controller->game().getMostMoney(), 99999);
}

TEST_F(Saving, LeavingAWonGameCountsTheWins)
{
    struct Case {
        int gameType;
        bool finishedBefore;
        int player, classic, speed;
        bool firstWon;
    };
    const Case cases[] = {
        {kGameTypeClassic, false, 1, 0, 0, true},
        {kGameTypeClassic, true, 1, 1, 0, false},
        {kGameTypeSpeedBoard, false, 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        startGame(2, c.gameType, 0);
        // The counters and flags are reset for each case. Each won game then adds one player win,
        // plus one to either the classic or the speed count by game type. The first-game win is
        // marked only when no game was finished before, and the finished flag ends up set either
        // way.
        controller->m_iPlayerWins = controller->m_iSinglePlayerDavivovWins
            = controller->m_iSinglePlayerRushWins = 0;
        controller->m_bFTUEGameWon = 0;
        controller->m_bFinishedFirstGame = c.finishedBefore;
        controller->m_bGameWon = 1;
        controller->exitGameToMainMenu();
        EXPECT_EQ(controller->m_iPlayerWins, c.player);
        EXPECT_EQ(controller->m_iSinglePlayerDavivovWins, c.classic);
        EXPECT_EQ(controller->m_iSinglePlayerRushWins, c.speed);
        EXPECT_EQ(controller->m_bFTUEGameWon, c.firstWon);
        EXPECT_EQ(controller->m_bFinishedFirstGame, 1);
        // No age entered: the menu of a first-time user.
        EXPECT_EQ(controller->getState(), kStateMainMenuFirstGame);
        drainUI();
    }
    int32_t stored = 0;
    // The one speed-board case leaves 1 stored under singlePlayerRushWins, read back as 4 bytes,
    // and load returns 1 for the successful read.
    ASSERT_EQ(VantryPreferences::load("singlePlayerRushWins", &stored, 4), 1);
    EXPECT_EQ(stored, 1);
}
