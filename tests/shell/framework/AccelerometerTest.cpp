/*
 * Checks the accelerometer module against a host whose motion input the tests drive directly. The
 * fixture marks the host sensor available, publishes a count of one, fetches the module and
 * registers a Samples recorder. Sample injects a reading and drains the dispatcher, while
 * DisplayOrientation sends a display orientation message synchronously. The tests cover rotating
 * readings into the display's frame, clearing the stored reading, starting and stopping on focus
 * changes, readings injected from another thread, and no module when the host has no sensor.
 */
#include "shell/framework/accelerometer/Accelerometer.h"
#include "FrameworkFixture.h"
#include "platform/input/HostMotion.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/module/ModuleManager.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Platform::Input::HostMotion;

// Records each reading's three axes in arrival order; the first callback argument is ignored.
class Samples : public IAccelerationListener {
public:
    void OnAcceleration(void*, float x, float y, float z) override { mSeen.push_back({x, y, z}); }
    std::vector<std::array<float, 3>> mSeen;
};

// An accelerometer on a host that has one; samples are injected.
class AccelerometerFixture : public ::testing::Test {
protected:
    AccelerometerFixture()
        : mSystem(RegisterAccelerometerModule)
    {
        // Availability and the count property are both in place before the module is requested;
        // without a sensor no module is made, as NoSensorNoModule shows.
        HostMotion::SetAccelerometerAvailable(true);
        mSystem->GetProperties().AddProperty(kPropertyAccelerometerCount, "1");
        mAccelerometer
            = static_cast<IAccelerometer*>(mSystem->GetModuleManager()->GetModule(100, 0));
        mAccelerometer->AddAccelerationListener(&mSamples);
    }
    // Tears down in reverse of construction and switches the host sensor off again, so the next
    // test starts without one.
    ~AccelerometerFixture() override
    {
        mAccelerometer->RemoveAccelerationListener(&mSamples);
        mSystem->GetModuleManager()->ReleaseModule(mAccelerometer);
        HostMotion::SetAccelerometerAvailable(false);
    }
    // Injection only queues the reading; it reaches the listener once the dispatcher queue is
    // drained.
    void Sample(float x, float y, float z)
    {
        HostMotion::InjectAcceleration(x, y, z);
        mSystem.Dispatcher().ProcessQueue();
    }
    // The message lives on the stack with no allocator and goes through MessageSend, so it is
    // handled before this returns rather than queued.
    void DisplayOrientation(Orientation orientation)
    {
        MessageOrientation message(nullptr);
        message.mOrientation = orientation;
        mSystem.Dispatcher().MessageSend(MessageId::kStdDisplayOrientation, &message);
    }

    StartedSystem mSystem;
    IAccelerometer* mAccelerometer = nullptr;
    Samples mSamples;
};

TEST_F(AccelerometerFixture, SamplesAreRotatedIntoTheOrientationsFrame)
{
    ASSERT_NE(mAccelerometer, nullptr);
    EXPECT_EQ(mAccelerometer->GetOrientation(), kOrientationPortrait); // no display yet
    EXPECT_EQ(mAccelerometer->GetUpdateFrequency(), 10.0f);
    mAccelerometer->SetEnabled(true);
    EXPECT_TRUE(HostMotion::IsAccelerometerActive());
    struct Case {
        Orientation display; // the accelerometer takes 2 and 8 exchanged
        std::array<float, 3> raw, seen;
    };
    // Worked numbers: for LandscapeRight, x takes -y and y takes x, so (0.5, 0.25) becomes (-0.25,
    // 0.5); LandscapeLeft gives (y, -x); upside down negates both; z never changes.
    const Case cases[] = {
        {kOrientationLandscapeRight, {0.5f, 0.25f, -1}, {-0.25f, 0.5f, -1}},
        {kOrientationLandscapeLeft, {0.5f, 0.25f, -1}, {0.25f, -0.5f, -1}},
        {kOrientationPortraitUpsideDown, {1, 2, 3}, {-1, -2, 3}},
        {kOrientationPortrait, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        DisplayOrientation(c.display);
        mSamples.mSeen.clear();
        Sample(c.raw[0], c.raw[1], c.raw[2]);
        ASSERT_EQ(mSamples.mSeen.size(), 1u) << c.display;
        EXPECT_EQ(mSamples.mSeen[0], c.seen) << c.display;
    }
    // An override holds whatever the display does.
    mAccelerometer->SetOrientation(kOrientationPortraitUpsideDown);
    // Even with the display turned to LandscapeRight, the reading is still negated as for the
    // upside-down override.
    DisplayOrientation(kOrientationLandscapeRight);
    mSamples.mSeen.clear();
    Sample(1, 2, 3);
    EXPECT_EQ(mSamples.mSeen.back(), (std::array<float, 3> {-1, -2, 3}));
}

TEST_F(AccelerometerFixture, TheLastSampleClearsWhenTheFrameChangesOrTheSensorStops)
{
    mAccelerometer->SetEnabled(true);
    Sample(1, 2, 3);
    float x = 0, y = 0, z = 0;
    mAccelerometer->GetAcceleration(x, y, z);
    // No display orientation has been sent yet, so the reading comes back unrotated.
    EXPECT_EQ(z, 3.0f);
    DisplayOrientation(kOrientationLandscapeRight);
    mAccelerometer->GetAcceleration(x, y, z);
    EXPECT_EQ((std::array<float, 3> {x, y, z}), (std::array<float, 3> {0, 0, 0}));

    Sample(1, 2, 3);
    mAccelerometer->SetEnabled(false);
    EXPECT_FALSE(HostMotion::IsAccelerometerActive());
    mAccelerometer->GetAcceleration(x, y, z);
    EXPECT_EQ((std::array<float, 3> {x, y, z}), (std::array<float, 3> {0, 0, 0}));
    Sample(4, 5, 6); // dropped: the sensor is off
    // Only the two readings taken while the sensor was enabled reached the listener.
    EXPECT_EQ(mSamples.mSeen.size(), 2u);
}

TEST_F(AccelerometerFixture, FocusStopsTheSensorAndSamplesComeFromAnyThread)
{
    mAccelerometer->SetEnabled(true);
    mSystem.Dispatcher().MessagePost(MessageId::kRawFocusLost, nullptr, 0);
    mSystem.Dispatcher().ProcessQueue();
    EXPECT_FALSE(mAccelerometer->IsEnabled());
    EXPECT_FALSE(HostMotion::IsAccelerometerActive());
    mSystem.Dispatcher().MessagePost(MessageId::kRawFocusGained, nullptr, 0);
    mSystem.Dispatcher().ProcessQueue();
    EXPECT_TRUE(mAccelerometer->IsEnabled());
    // 0.1 is the reciprocal of the default update frequency of 10 checked in the first test.
    EXPECT_DOUBLE_EQ(HostMotion::GetAccelerometerUpdateInterval(), 0.1);

    // Readings injected on another thread are queued and delivered on this thread by ProcessQueue,
    // in injection order, so the fiftieth carries 49.
    std::thread motion([] {
        for (int i = 0; i < 50; ++i)
            HostMotion::InjectAcceleration(float(i), 0, 1);
    });
    motion.join();
    mSystem.Dispatcher().ProcessQueue();
    ASSERT_EQ(mSamples.mSeen.size(), 50u);
    EXPECT_EQ(mSamples.mSeen[49][0], 49.0f);
}

TEST(Accelerometer, NoSensorNoModule)
{
    StartedSystem system(RegisterAccelerometerModule);
    // Without SetAccelerometerAvailable the count property reads "0" and GetModule returns null.
    EXPECT_STREQ(system->GetPropertyAsString(kPropertyAccelerometerCount), "0");
    EXPECT_EQ(system->GetModuleManager()->GetModule(100, 0), nullptr);
}

} // namespace
