#pragma once
// A dice manager with its world, a host that records what the dice ask of the
// game, and helpers that run frames.

#include "board/DiceManager.h"
#include "board/IDiceHost.h"
#include "board/scene/Die.h"
#include "engine/txscreen/TXTouchArgs.h"
#include "engine/txutility/TXUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace DiceTest {

constexpr float kFrame = 1.0f / 30.0f;

// Rules answers, recorded sounds, and a picking ray that looks straight down
// onto the table: pixel (x, y) lies over world (x / 10 - 30, z = y / 10 - 30).
class FakeHost : public IDiceHost {
public:
    int getGameType() const override { return gameType; }
    bool currentSeatThrowsRushDie() const override { return seatThrowsRushDie; }
    bool isTableTop() const override { return tableTop; }
    void playSFX(int sound) override { sounds.push_back({sound, tarnex::TXUtil::m_fTotalTime}); }
    void getPickingRay(tarnex::TXCamera*, int x, int y, tarnex::TXVector3& start,
        tarnex::TXVector3& direction) override
    {
        start = {x / 10.0f - 30.0f, 50.0f, y / 10.0f - 30.0f};
        direction = {0.0f, -1.0f, 0.0f};
    }

    struct Sound {
        int id;
        float time;
    };
    int gameType = 0;
    bool seatThrowsRushDie = true;
    bool tableTop = false;
    std::vector<Sound> sounds;
};

// The dice only hand the camera on to the host's ray, which ignores it.
inline tarnex::TXCamera& anyCamera()
{
    alignas(16) static unsigned char storage[16];
    return *reinterpret_cast<tarnex::TXCamera*>(storage);
}

inline tarnex::TXTouchArgs touch(int id, int x, int y, double t)
{
    tarnex::TXTouchArgs a;
    a.id = id;
    a.x = a.prevX = x;
    a.y = a.prevY = y;
    a.timestamp = t;
    return a;
}

class DiceFixture : public ::testing::Test {
protected:
    explicit DiceFixture(int gameType = 0)
    {
        tarnex::TXUtil::seedForReplay(2024, 11);
        tarnex::TXUtil::m_fTotalTime = 0.0f;
        host.gameType = gameType;
        dice.setHost(&host);
        dice.init(false);
    }

    // Runs frames until updateDice answers kDiceAtRest; returns the seconds
    // that took, or -1 when it did not happen within `limit` seconds.
    float runToRest(float limit = 10.0f)
    {
        for (float t = kFrame; t <= limit; t += kFrame) {
            tarnex::TXUtil::m_fTotalTime += kFrame;
            if (dice.updateDice(kFrame) == DiceManager::kDiceAtRest)
                return t;
        }
        return -1.0f;
    }

    FakeHost host;
    DiceManager dice;
};

} // namespace DiceTest
