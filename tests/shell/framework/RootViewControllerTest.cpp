/*
 * Tests the conversion between raw and standard orientations, and the root view controller's
 * answers and rotation reports. The controller posts raw orientation and display size messages
 * through the system's dispatcher. A handler writes them to a log once the queue is processed.
 */
#include "shell/framework/host/RootViewController.h"
#include "FrameworkFixture.h"
#include "shell/framework/host/OrientationHelper.h"
#include "shell/framework/host/PlatformApplication.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

TEST(OrientationHelper, RawAndStandardValues)
{
    // In standard form, raw 1 is 1, raw 2 is 4, raw 3 is 2 and raw 4 is 8. Raw 0 and raw 5 give 0.
    const int expected[] = {0, 1, 4, 2, 8, 0};
    for (int raw = 0; raw <= 5; ++raw)
        EXPECT_EQ(OrientationHelper::rawToStdOrientation(raw), expected[raw]) << raw;
    // Each standard bit sets raw bit 1 shifted by its raw value: 1 gives 2, 4 gives 4, 2 gives 8
    // and 8 gives 16. So 15 gives 30 and 10 gives 24. Bit 0x100 is ignored, leaving 2.
    EXPECT_EQ(OrientationHelper::stdOrientationMaskToRawOrientationMask(15), 30u);
    EXPECT_EQ(OrientationHelper::stdOrientationMaskToRawOrientationMask(10), 24u);
    EXPECT_EQ(OrientationHelper::stdOrientationMaskToRawOrientationMask(0x100 | 1), 2u);
}

// Records raw display messages with their payload values.
class DisplayRaw : public Qorv::Messaging::IHandler {
public:
    bool HandleMessage(unsigned id, void* payload) override
    {
        // Any message other than an orientation is read as a size.
        if (id == MessageId::kRawDisplayOrientation)
            mLog.push_back("orientation "
                + std::to_string(static_cast<MessageOrientation*>(payload)->mOrientation));
        else {
            const auto* size = static_cast<MessageCoord2i*>(payload);
            mLog.push_back("size " + std::to_string(size->mX) + "x" + std::to_string(size->mY));
        }
        return true;
    }
    std::vector<std::string> mLog;
};

TEST(RootViewController, AnswersFromTheConfigurationAndReportsRotations)
{
    StartedSystem system;
    DisplayRaw raw;
    system.Dispatcher().AddHandler(&raw, MessageId::kRawDisplayOrientation, false, 0);
    system.Dispatcher().AddHandler(&raw, MessageId::kRawDisplaySize, false, 0);
    // A 320 by 480 screen at scale 2 gives 640 by 960 pixels. The two sizes swap when the
    // orientation is landscape.
    PlatformScreen screen {320.0f, 480.0f, 2.0f};
    RootViewController controller(&screen);
    controller.setAllocator(system->GetMemoryAllocator());
    controller.setDispatcher(system->GetMessageDispatcher());

    // The supported mask is 24, the raw form of standard mask 10, so only raw orientations 3 and 4
    // are accepted.
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(4));
    EXPECT_TRUE(controller.shouldAutorotate());
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 24u);

    // Each rotation posts its orientation and then the size for it: 3 gives 960x640 and 1 gives
    // 640x960.
    controller.willRotateToInterfaceOrientation(3, 0.3);
    controller.willRotateToInterfaceOrientation(1, 0.3);
    system.Dispatcher().ProcessQueue();
    EXPECT_EQ(raw.mLog,
        (std::vector<std::string> {
            "orientation 3", "size 960x640", "orientation 1", "size 640x960"}));

    raw.mLog.clear();
    // While locked, a rotation posts nothing and autorotation is refused, but the supported mask
    // does not change.
    controller.setOrientationLocked(true);
    controller.willRotateToInterfaceOrientation(4, 0.3);
    system.Dispatcher().ProcessQueue();
    EXPECT_TRUE(raw.mLog.empty());
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(controller.shouldAutorotate());
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 24u);
    system.Dispatcher().RemoveHandler(&raw, MessageId::kRawDisplayOrientation, 0);
    system.Dispatcher().RemoveHandler(&raw, MessageId::kRawDisplaySize, 0);
}

} // namespace
