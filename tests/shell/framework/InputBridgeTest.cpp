/*
 * Tests of the input bridges. The virtual keyboard, location and accelerometer delegates turn
 * platform callbacks into raw messages or stored samples. The Bridges fixture registers a Raw
 * recorder for six message ids on a started system. Attach gives a keyboard the system's allocator
 * and dispatcher. Drain processes the queue and returns the text logged since the previous drain.
 */
#include "FrameworkFixture.h"
#include "shell/framework/input/AccelerometerDelegate.h"
#include "shell/framework/input/LocationManagerIosDelegate.h"
#include "shell/framework/input/VirtualKeyboardIosDelegate.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;

// Records keyboard and location messages as text.
class Raw : public Qorv::Messaging::IHandler {
public:
    // The payload type is chosen by id. Ids outside the switch are ignored but still reported as
    // handled.
    bool HandleMessage(unsigned id, void* payload) override
    {
        switch (id) {
        case MessageId::kRawCharTyped:
            mLog.push_back(
                "char " + std::to_string(static_cast<MessageKeyChar*>(payload)->mCharCode));
            break;
        case MessageId::kRawKeyboardShown:
            mLog.push_back(static_cast<MessageToggle*>(payload)->mValue ? "shown" : "hidden");
            break;
        case MessageId::kRawKeyboardChanging:
            mLog.push_back("changing "
                + std::to_string(
                    static_cast<MessageKeyboardVisibilityChangingState*>(payload)->mState));
            break;
        case MessageId::kRawLocationRecent:
            mLog.push_back("recent fix");
            break;
        case MessageId::kRawLocationOlder:
            mLog.push_back("older fix");
            break;
        case MessageId::kRawLocationDenied:
            mLog.push_back("denied");
            break;
        }
        return true;
    }
    std::vector<std::string> mLog;
};

class Bridges : public ::testing::Test {
protected:
    Bridges()
    {
        for (unsigned id : kIds)
            mSystem.Dispatcher().AddHandler(&mRaw, id, false, 0);
    }
    ~Bridges() override
    {
        for (unsigned id : kIds)
            mSystem.Dispatcher().RemoveHandler(&mRaw, id, 0);
    }
    // The keyboard's fields are set directly. This must happen before any input, because typing
    // posts through mDispatcher.
    void Attach(VirtualKeyboardIosDelegate& keyboard)
    {
        keyboard.mAllocator = mSystem->GetMemoryAllocator();
        keyboard.mDispatcher = mSystem->GetMessageDispatcher();
    }
    std::vector<std::string> Drain()
    {
        mSystem.Dispatcher().ProcessQueue();
        // exchange empties the log, so each Drain returns only the messages that arrived since the
        // previous one.
        return std::exchange(mRaw.mLog, {});
    }

    // The same list is used in the constructor and the destructor, so every handler that is added
    // is also removed.
    static constexpr unsigned kIds[] = {MessageId::kRawCharTyped, MessageId::kRawKeyboardShown,
        MessageId::kRawKeyboardChanging, MessageId::kRawLocationRecent,
        MessageId::kRawLocationOlder, MessageId::kRawLocationDenied};
    StartedSystem mSystem;
    Raw mRaw;
};

// For version "5.1", the field is reset to "_" after each insert and delete, and each key becomes
// a character message: 'a' 97, 'b' 98, backspace 8, return 13. Showing the keyboard posts
// "changing 0" then "shown", and hiding it posts "changing 1" then "hidden".
TEST_F(Bridges, KeyboardBeforeVersionSixDetectsBackspaceInAnEmptiedField)
{
    VirtualKeyboardIosDelegate keyboard("5.1");
    Attach(keyboard);
    CustomTextField& field = *keyboard.textField();
    keyboard.SetVisible(true);
    EXPECT_EQ(Drain(), (std::vector<std::string> {"changing 0", "shown"}));
    field.insertText(u"a");
    EXPECT_EQ(field.text(), u"_");
    field.insertText(u"b");
    EXPECT_EQ(field.text(), u"_");
    field.deleteBackward();
    EXPECT_EQ(field.text(), u"_");
    field.pressReturn();
    keyboard.SetVisible(false);
    EXPECT_EQ(Drain(),
        (std::vector<std::string> {
            "char 97", "char 98", "char 8", "char 13", "changing 1", "hidden"}));
}

TEST_F(Bridges, KeyboardFromVersionSixKeepsTheFieldEmpty)
{
    // SetVisible is never called here, so only the character messages appear. Inserting "ab" as
    // one call still posts two of them.
    VirtualKeyboardIosDelegate keyboard("6.0.1");
    Attach(keyboard);
    CustomTextField& field = *keyboard.textField();
    field.insertText(u"ab");
    EXPECT_EQ(field.text(), u"");
    field.deleteBackward();
    EXPECT_EQ(Drain(), (std::vector<std::string> {"char 97", "char 98", "char 8"}));
    // Versions are compared by numeric parts, not as strings: "10.0" is greater than "6.0",
    // "5.1.1" is less than "6", and a trailing ".0" makes no difference.
    EXPECT_EQ(VirtualKeyboardIosDelegate::CompareVersions("10.0", "6.0"), 1);
    EXPECT_EQ(VirtualKeyboardIosDelegate::CompareVersions("5.1.1", "6"), -1);
    EXPECT_EQ(VirtualKeyboardIosDelegate::CompareVersions("6.0", "6"), 0);
}

TEST_F(Bridges, LocationFixesByAgeAndDenial)
{
    LocationManagerIosDelegate location(
        mSystem->GetMemoryAllocator(), mSystem->GetMessageDispatcher());
    // 1.7e18 ns fits in int64_t, whose maximum is about 9.22e18.
    const int64_t now = 1700000000ll * 1000000000ll;
    // This fix is 14999999999 ns old, just under 15 s, and counts as recent. The next one, 20 s
    // old, counts as older.
    PlatformLocation fix {51.5, -0.12, 8.0f, now - 14999999999ll};
    location.didUpdateToLocation(fix, now);
    fix.mTimestampNanoseconds = now - 20ll * 1000000000ll;
    location.didUpdateToLocation(fix, now);
    // A location error with code 0 posts nothing. Only the denied code produces "denied".
    location.didFailWithError(LocationManagerIosDelegate::kErrorDomainLocation, 0);
    location.didFailWithError(
        LocationManagerIosDelegate::kErrorDomainLocation, LocationManagerIosDelegate::kErrorDenied);
    EXPECT_EQ(Drain(), (std::vector<std::string> {"recent fix", "older fix", "denied"}));
    location.SetAccuracy(0);
    location.SetMinDistance(25);
    location.SetEnabled(true);
    // The minimum distance reaches the manager's distance filter unchanged, and enabling starts
    // updates.
    EXPECT_EQ(location.manager().mDistanceFilter, 25u);
    EXPECT_TRUE(location.manager().mUpdating);
}

TEST(AccelerometerDelegate, KeepsTheLatestSample)
{
    AccelerometerDelegate delegate;
    delegate.accelerometerDidAccelerate(0.5, -1.0, 0.25);
    double x = 0, y = 0, z = 0;
    // The getter is static, so the sample stored by the delegate instance can be read without it.
    AccelerometerDelegate::GetLatestAcceleration(x, y, z);
    EXPECT_EQ(x, 0.5);
    EXPECT_EQ(y, -1.0);
    EXPECT_EQ(z, 0.25);
}

} // namespace
