/*
 * Builds every message id from a category and an event number, so a raw id and its standard
 * counterpart differ only in kMsgStandardFlag: kStdPause equals kRawPause | 0x100. Categories must
 * stay below 0x100, or they would spill into the flag bit and Message::IsRawMsg would misread
 * them. Events must stay below 0x10000, because shifting by 16 in a 32-bit unsigned drops any
 * higher bits. Not every raw id has a standard partner here, and kStdKeepAwakeChanged has no raw
 * one.
 */
#pragma once
// Framework message ids: category in bits 0-7, bit 8 set for a standard
// message, event number in bits 16-31. The platform shell posts raw
// messages; the framework object that owns the category interprets each one
// and sends the matching standard message.

#include <cstdint>

namespace Qorv::Brisel {

// Each value fills bits 0-7 of an id. The server's wildcard id 0xFFFFFFFF has bit 8 set, so it
// reads as standard, never raw.
enum MessageCategory : unsigned {
    kMsgCategoryAcceleration = 1,
    kMsgCategoryCharInput = 3,
    kMsgCategoryDisplay = 5,
    kMsgCategoryLifeCycle = 6,
    kMsgCategoryLocation = 7,
    kMsgCategoryKeys = 8,
    kMsgCategoryKeyboard = 9,
    kMsgCategoryMemory = 10,
    kMsgCategoryNotification = 12,
    kMsgCategoryDeviceOrientation = 13,
    kMsgCategoryPointer = 14,
    kMsgCategoryKeepAwake = 15,
    kMsgCategoryUpdate = 16,
};

// Bit 8, the only bit Message::IsRawMsg tests.
inline constexpr unsigned kMsgStandardFlag = 0x100;

// Example: MakeRawId(kMsgCategoryDisplay, 2) is (2 << 16) | 5 = 0x20005.
constexpr unsigned MakeRawId(unsigned category, unsigned event)
{
    return (event << 16) | category;
}
// Example: MakeStdId(kMsgCategoryDisplay, 2) is 0x20000 | 0x100 | 5 = 0x20105.
constexpr unsigned MakeStdId(unsigned category, unsigned event)
{
    return (event << 16) | kMsgStandardFlag | category;
}

namespace MessageId {
// Acceleration and input bridges.
inline constexpr unsigned kRawAcceleration = MakeRawId(kMsgCategoryAcceleration, 0);
inline constexpr unsigned kRawCharTyped = MakeRawId(kMsgCategoryCharInput, 0);
inline constexpr unsigned kRawKeyboardShown = MakeRawId(kMsgCategoryKeyboard, 0);
inline constexpr unsigned kRawKeyboardChanging = MakeRawId(kMsgCategoryKeyboard, 4);
inline constexpr unsigned kRawLocationRecent = MakeRawId(kMsgCategoryLocation, 0);
inline constexpr unsigned kRawLocationOlder = MakeRawId(kMsgCategoryLocation, 2);
inline constexpr unsigned kRawLocationDenied = MakeRawId(kMsgCategoryLocation, 4);
// Event 4 here and event 10 for kStdBackKey are different numbers, so these two ids are not a raw
// and standard pair.
inline constexpr unsigned kRawKey = MakeRawId(kMsgCategoryKeys, 4);
inline constexpr unsigned kStdBackKey = MakeStdId(kMsgCategoryKeys, 10);

// Display.
inline constexpr unsigned kRawDisplaySize = MakeRawId(kMsgCategoryDisplay, 0);
inline constexpr unsigned kRawDisplayOrientation = MakeRawId(kMsgCategoryDisplay, 2);
inline constexpr unsigned kRawDisplayContextLost = MakeRawId(kMsgCategoryDisplay, 4);
inline constexpr unsigned kRawDisplayContextReset = MakeRawId(kMsgCategoryDisplay, 6);
inline constexpr unsigned kRawDisplayConnected = MakeRawId(kMsgCategoryDisplay, 8);
inline constexpr unsigned kRawDisplayDisconnected = MakeRawId(kMsgCategoryDisplay, 10);
inline constexpr unsigned kStdDisplaySize = MakeStdId(kMsgCategoryDisplay, 0);
inline constexpr unsigned kStdDisplayOrientation = MakeStdId(kMsgCategoryDisplay, 2);
inline constexpr unsigned kStdDisplayContextLost = MakeStdId(kMsgCategoryDisplay, 4);
inline constexpr unsigned kStdDisplayContextReset = MakeStdId(kMsgCategoryDisplay, 6);
inline constexpr unsigned kStdDisplayConnected = MakeStdId(kMsgCategoryDisplay, 8);
inline constexpr unsigned kStdDisplayDisconnected = MakeStdId(kMsgCategoryDisplay, 10);

// Life cycle.
inline constexpr unsigned kRawExit = MakeRawId(kMsgCategoryLifeCycle, 0);
inline constexpr unsigned kRawFocusGained = MakeRawId(kMsgCategoryLifeCycle, 2);
inline constexpr unsigned kRawFocusLost = MakeRawId(kMsgCategoryLifeCycle, 4);
inline constexpr unsigned kRawPause = MakeRawId(kMsgCategoryLifeCycle, 6);
inline constexpr unsigned kRawResume = MakeRawId(kMsgCategoryLifeCycle, 8);
inline constexpr unsigned kRawStart = MakeRawId(kMsgCategoryLifeCycle, 10);
inline constexpr unsigned kStdExit = MakeStdId(kMsgCategoryLifeCycle, 0);
inline constexpr unsigned kStdFocusGained = MakeStdId(kMsgCategoryLifeCycle, 2);
inline constexpr unsigned kStdFocusLost = MakeStdId(kMsgCategoryLifeCycle, 4);
inline constexpr unsigned kStdPause = MakeStdId(kMsgCategoryLifeCycle, 6);
inline constexpr unsigned kStdResume = MakeStdId(kMsgCategoryLifeCycle, 8);
inline constexpr unsigned kStdStart = MakeStdId(kMsgCategoryLifeCycle, 10);

// Memory, keep-awake and frame update.
inline constexpr unsigned kRawLowMemory = MakeRawId(kMsgCategoryMemory, 0);
inline constexpr unsigned kStdLowMemory = MakeStdId(kMsgCategoryMemory, 0);
inline constexpr unsigned kStdKeepAwakeChanged = MakeStdId(kMsgCategoryKeepAwake, 0);
inline constexpr unsigned kRawUpdate = MakeRawId(kMsgCategoryUpdate, 0);
inline constexpr unsigned kStdUpdate = MakeStdId(kMsgCategoryUpdate, 0);

// Notifications and URLs.
inline constexpr unsigned kRawLocalNotification = MakeRawId(kMsgCategoryNotification, 0);
inline constexpr unsigned kRawRemoteNotification = MakeRawId(kMsgCategoryNotification, 2);
inline constexpr unsigned kRawPushTokenRegistered = MakeRawId(kMsgCategoryNotification, 4);
inline constexpr unsigned kRawPushRegistrationFailed = MakeRawId(kMsgCategoryNotification, 6);
inline constexpr unsigned kRawUrlOpened = MakeRawId(kMsgCategoryNotification, 8);

// Device orientation.
inline constexpr unsigned kRawDeviceOrientation = MakeRawId(kMsgCategoryDeviceOrientation, 0);
inline constexpr unsigned kStdDeviceOrientation = MakeStdId(kMsgCategoryDeviceOrientation, 0);

// Pointers.
inline constexpr unsigned kRawPointerCancel = MakeRawId(kMsgCategoryPointer, 0);
// Event 2 has no standard id here, unlike the other pointer events.
inline constexpr unsigned kRawPointerCancelAll = MakeRawId(kMsgCategoryPointer, 2);
inline constexpr unsigned kRawPointerMove = MakeRawId(kMsgCategoryPointer, 4);
inline constexpr unsigned kRawPointerDown = MakeRawId(kMsgCategoryPointer, 6);
inline constexpr unsigned kRawPointerUp = MakeRawId(kMsgCategoryPointer, 8);
inline constexpr unsigned kStdPointerCancel = MakeStdId(kMsgCategoryPointer, 0);
inline constexpr unsigned kStdPointerMove = MakeStdId(kMsgCategoryPointer, 4);
inline constexpr unsigned kStdPointerDown = MakeStdId(kMsgCategoryPointer, 6);
inline constexpr unsigned kStdPointerUp = MakeStdId(kMsgCategoryPointer, 8);
} // namespace MessageId

// Target type ids carried by payloads (module type ids); -1 means any.
inline constexpr int kTargetAny = -1;
inline constexpr int kTargetDisplay = 400;
inline constexpr int kTargetKeyboard = 700;
inline constexpr int kTargetTouchScreen = 1000;

} // namespace Qorv::Brisel
