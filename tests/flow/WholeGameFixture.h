#pragma once
// Whole seeded games through the controller's frame: the wall clock pinned,
// tutorials off, and the final saved game hashed without its start stamp
// (wall time at the first read plus the time since: the one field that
// follows the clock).

#include "FlowFixture.h"

#include "platform/os/Clock.h"
#include "rules/SaveFormat.h"

#include <cstdint>
#include <vector>

class WholeGameTest : public FlowTest {
protected:
    void SetUp() override
    {
        Platform::Os::SetWallClockSource(PinnedWallClock);
        FlowTest::SetUp();
        GameController::s_options.tutorialMode = OptionsData::kTutorialsOff;
    }
    void TearDown() override
    {
        FlowTest::TearDown();
        Platform::Os::SetWallClockSource(nullptr);
    }

    uint64_t finalBlobHash()
    {
        controller->game().m_iTimeStamp = 0;
        std::vector<char> blob(Game::kSaveBufferSize);
        blob.resize(size_t(controller->game().saveGame(blob.data(), kSaveVersionCurrent, false)));
        uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
        for (char c : blob) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        return hash;
    }

    static constexpr int kFrameLimit = 100000;

private:
    static uint64_t PinnedWallClock() { return uint64_t(1767225600) * 1000000000ull; }
};
