#pragma once
// A controller connected to the presenter, with its own preference store and
// the built bundle's rule pack and string packs; calls to the parts of the
// system that stand in for screens and the board are recorded.

#include "engine/txutility/TXUtil.h"
#include "flow/GameController.h"
#include "flow/UIManager.h"
#include "objects/PrefsFixture.h"
#include "platform/os/CallRecord.h"
#include "platform/os/StoragePaths.h"
#include "ui/ScreenManager.h"

#include <string>
#include <utility>
#include <vector>

class FlowTest : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        Platform::Os::CallRecord::Clear();
        tarnex::TXUtil::seedForReplay(7, 7);
        GameController::s_options = OptionsData();
        GameController::s_RuleSet.clear();
        GameController::s_endTurnTimer = 0.0f;
        GameController::s_MK = 0;
        controller = GameController::GetInstance();
        ui = UIManager::instantiate(nullptr, controller);
        if (connect)
            controller->init(nullptr);
        if (loadRules) {
            ASSERT_TRUE(controller->loadRuleSet("Devavor"));
        }
        drainUI();
    }

    void TearDown() override
    {
        UIManager::destroy();
        GameController::DestroyInstance();
        Qorv::VantryDavivov::ScreenManager::Destroy();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        PrefsFixture::TearDown();
    }

    // The events queued on the presenter, in order.
    std::vector<unsigned> uiEvents() const
    {
        std::vector<unsigned> ids;
        for (size_t i = 0; i < ui->queuedEventCount(); ++i)
            ids.push_back(ui->queuedEvent(i).id);
        return ids;
    }
    int uiCount(unsigned id) const
    {
        int n = 0;
        for (unsigned e : uiEvents())
            n += e == id;
        return n;
    }
    // Data of the first queued presenter event `id` (null when none).
    void* uiData(unsigned id) const
    {
        for (size_t i = 0; i < ui->queuedEventCount(); ++i) {
            if (ui->queuedEvent(i).id == id)
                return ui->queuedEvent(i).data;
        }
        return nullptr;
    }
    // Lets the presenter handle (and free) everything queued.
    void drainUI()
    {
        for (int i = 0; i < 8 && ui->hasQueuedEvents(); ++i)
            ui->processEvents();
    }
    void drainController() { controller->processEvents(); }

    static int calls(const std::string& call) { return Platform::Os::CallRecord::Count(call); }

    // A started local game of computer seats (levels 1 to 3) and, at `humanSeat`, a human.
    void startGame(short seats, int gameType = 0, short humanSeat = -1)
    {
        NetGame& g = controller->game();
        g.setGameType(gameType);
        g.setNumPlayers(seats);
        for (short s = 0; s < seats; ++s) {
            Player& p = *g.getPlayer(s);
            p.setHuman(s == humanSeat);
            p.setAILevel(1 + s % 3);
            p.setTokenName(std::string(kTokens[s]));
        }
        g.setStartingPlayer(0);
        g.startGame();
        g.nextTurn();
        controller->m_eState = kStateTurn;
        drainUI();
    }

    static constexpr const char* kTokens[4] = {"Hat", "Car", "Dog", "Cat"};

    bool connect = true;
    bool loadRules = true;
    GameController* controller = nullptr;
    UIManager* ui = nullptr;
};
