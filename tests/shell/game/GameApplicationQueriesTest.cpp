/*
 * Tests static helpers of the game application that need no running game: the screen size class
 * worked out from a device model and the display size, the graphics interface name for each
 * implementation number, the mapping from framework to engine orientations, and the free-space
 * thresholds for saving and for launching.
 */
#include "shell/game/GameApplication.h"

#include <gtest/gtest.h>

namespace {

using Qorv::VantryDavivov::GameApplication;

TEST(ScreenSizeClass, FollowsTheModelAndTheSmallerSide)
{
    struct Case {
        const char* model;
        int width;
        int height;
        int sizeClass;
    };
    // Models starting with "iPad" get class 5 or 4 by the smaller side (768 versus 600); every
    // other model gets 1 for a smaller side of 540, 2 for 640, 720 or 1079, and 3 for 1080.
    const Case cases[] = {
        {"iPad3,1", 1024, 768, 5},
        {"iPad3,1", 1024, 600, 4},
        {"iPhone5,2", 1136, 640, 2},
        {"iPhone5,2", 960, 540, 1},
        {"iPhone5,2", 1920, 1080, 3},
        {"iPhone5,2", 1079, 1920, 2},
        {"xiPad", 1024, 768, 2}, // "iPad" only further in: a phone
        {"iPa", 1024, 600, 2}, // shorter than 4 characters
        {nullptr, 1280, 720, 2}, // no device module
        {"x86_64", 1280, 720, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameApplication::ScreenSizeClassFor(c.model, c.width, c.height), c.sizeClass)
            << (c.model ? c.model : "(none)") << " " << c.width << "x" << c.height;
    }
}

TEST(GraphicsInterfaceName, ByImplementationType)
{
    // Types 0 and 8 lie outside the named range and read "Unknown"; types 2 to 4 share the GL ES
    // 1.1 name, and 6 and 7 share the GL ES 2.0 name.
    const char* const names[] = {"Unknown", "Qorv::Brisel::kNativeViewTypeDSA",
        "Qorv::Graphics::IOpenGLES11", "Qorv::Graphics::IOpenGLES11", "Qorv::Graphics::IOpenGLES11",
        "Qorv::Graphics::IOpenGLES2011", "Qorv::Graphics::IOpenGLES20",
        "Qorv::Graphics::IOpenGLES20", "Unknown"};
    for (int type = 0; type <= 8; ++type)
        EXPECT_STREQ(GameApplication::GraphicImplementationToString(type), names[type]) << type;
}

TEST(OrientationMap, DependsOnTheNaturalOrientation)
{
    // framework orientation, engine orientation on a landscape and on a portrait display
    const int cases[][3]
        = {{1, 1, 2}, {2, 2, 1}, {4, 4, 8}, {8, 8, 4}, {3, 0, 0}, {5, 0, 0}, {16, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameApplication::MapOrientation(c[0], true), c[1]) << c[0];
        EXPECT_EQ(GameApplication::MapOrientation(c[0], false), c[2]) << c[0];
    }
}

TEST(DiskSpace, ThresholdsAreInclusive)
{
    // 1048576 bytes is 1 MiB and 20971520 is 20 MiB; exactly the threshold passes, and one byte
    // less fails.
    EXPECT_TRUE(GameApplication::HasSaveGameSpace(1048576));
    EXPECT_FALSE(GameApplication::HasSaveGameSpace(1048575));
    EXPECT_TRUE(GameApplication::HasLaunchSpace(20971520));
    EXPECT_FALSE(GameApplication::HasLaunchSpace(20971519));
}

} // namespace
