/*
 * Exercises the app delegate's per-frame update alone, with a static time value standing in for
 * the absolute-time hook. Each test advances that value, runs one update and checks how far the
 * game's total time moved, together with the view step, the frame time and the frame-rate ring
 * index. SetUp saves the clock hook and the global time acceleration, and TearDown puts both back,
 * so the static state does not leak into other tests.
 */
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txutility/TXUtil.h"
#include "shell/game/app/VantryAppDelegate.h"

#include <gtest/gtest.h>

namespace {

// A frame object without a game view on a clock the test moves.
class FrameStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        sNow = 100.0;
        mSavedClock = VantryAppDelegate::s_pfnAbsoluteTime;
        VantryAppDelegate::s_pfnAbsoluteTime = [] { return sNow; };
        mSavedAccel = tarnex::TXUtil::m_fTimeAccel;
        tarnex::TXUtil::m_fTimeAccel = 1.0f;
        // Marks the start time as the previous frame, so the first Step measures only its own
        // interval.
        mFrame.setLastFrameTime(sNow);
    }
    void TearDown() override
    {
        VantryAppDelegate::s_pfnAbsoluteTime = mSavedClock;
        tarnex::TXUtil::m_fTimeAccel = mSavedAccel;
    }
    // One frame `seconds` after the previous one; returns how far the game
    // clock moved.
    float Step(double seconds)
    {
        sNow += seconds;
        const float before = tarnex::TXUtil::m_fTotalTime;
        mFrame.update();
        return tarnex::TXUtil::m_fTotalTime - before;
    }

    static inline double sNow = 0.0;
    VantryAppDelegate mFrame;
    double (*mSavedClock)() = nullptr;
    float mSavedAccel = 1.0f;
};

TEST_F(FrameStep, TheViewStepIsScaledAndClampedWhileTheClockIsNot)
{
    struct Case {
        float acceleration;
        double frame;
        float viewStep;
    };
    // The view step is the frame time times the acceleration, capped at 0.2: the 0.5 s stall
    // becomes 0.2, 4/30 passes unchanged, and 8/30 (about 0.267) is capped.
    const Case cases[] = {
        {1.0f, 0.5, 0.2f}, // a stall
        {1.0f, 1.0 / 30.0, 1.0f / 30.0f},
        {4.0f, 1.0 / 30.0, 4.0f / 30.0f},
        {8.0f, 1.0 / 30.0, 0.2f},
    };
    for (const Case& c : cases) {
        tarnex::TXUtil::m_fTimeAccel = c.acceleration;
        const float advanced = Step(c.frame);
        EXPECT_NEAR(mFrame.viewStep(), c.viewStep, 1e-5f) << c.acceleration << " x " << c.frame;
        // The total game time advances by the raw frame length whatever the acceleration is.
        EXPECT_NEAR(advanced, float(c.frame), 1e-4f) << "the game clock is not scaled";
        EXPECT_NEAR(mFrame.frameTime(), float(c.frame), 1e-5f);
    }
}

TEST_F(FrameStep, AFrameWithoutTimeIsSkipped)
{
    Step(1.0 / 30.0);
    const int ring = mFrame.ringIndex();
    const float step = mFrame.viewStep();
    // A zero or negative interval leaves the game clock, the ring index and the view step
    // untouched.
    EXPECT_EQ(Step(0.0), 0.0f);
    EXPECT_EQ(mFrame.ringIndex(), ring);
    EXPECT_EQ(mFrame.viewStep(), step);
    EXPECT_EQ(Step(-0.25), 0.0f) << "a clock stepped back";
    EXPECT_EQ(mFrame.ringIndex(), ring);
    // The step back still updated the last frame time, so the 0.25 s it removed is not counted
    // against this step.
    EXPECT_NEAR(Step(0.05), 0.05f, 1e-4f) << "measured from the skipped frame";
}

TEST_F(FrameStep, ThirtyFramesOfAThirtiethShowThirtyFramesPerSecond)
{
    std::vector<int> indices;
    for (int i = 0; i < 31; ++i) {
        Step(1.0 / 30.0);
        indices.push_back(mFrame.ringIndex());
    }
    // The ring has 30 slots, indexed 0 to 29; the first step already leaves index 1, so step i
    // leaves index (i+1) mod 30.
    EXPECT_EQ(indices[28], 29);
    EXPECT_EQ(indices[29], 0) << "the ring wraps after its 30th entry";
    EXPECT_EQ(indices[30], 1);
    // Thirty equal intervals of 1/30 s fill the ring, which gives a rate of 30.
    EXPECT_NEAR(tarnex::TXG2DUtil::m_fFrameRate, 30.0f, 1e-3f);
}

} // namespace
