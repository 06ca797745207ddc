/*
 * Names the keys of the system property set as shared constants, so that writers and readers use
 * the same text. Properties lower-cases every key, so the mixed case in these texts does not
 * affect lookups.
 */
#pragma once
// Keys of the system property set.

namespace Qorv::Brisel {

inline constexpr const char* kPropertyApplicationVersion = "sys.applicationVersion";
inline constexpr const char* kPropertyApplicationVersionCode = "sys.applicationVersionCode";
inline constexpr const char* kPropertyAccelerometerCount = "sys.accelerometerCount";
// The key text says "Available"; lookups go by the text, not the constant's name.
inline constexpr const char* kPropertyBatteryStateReadable = "sys.batteryStateAvailable";
inline constexpr const char* kPropertyCameraCount = "sys.cameraCount";
inline constexpr const char* kPropertyChipset = "sys.chipset";
inline constexpr const char* kPropertyCompassCount = "sys.compassCount";
inline constexpr const char* kPropertyDeviceFirmware = "sys.dev.firmware";
inline constexpr const char* kPropertyDeviceManufacturer = "sys.dev.manufacturer";
inline constexpr const char* kPropertyDeviceModel = "sys.dev.model";
inline constexpr const char* kPropertyDeviceName = "sys.dev.name";
inline constexpr const char* kPropertyDeviceUniqueID = "sys.dev.uniqueID";
inline constexpr const char* kPropertyDisplayCount = "sys.displayCount";
inline constexpr const char* kPropertyGyroscopeCount = "sys.gyroscopeCount";
// Matches however it is cased, because lookups lower-case the key.
inline constexpr const char* kPropertyHardwareFloatingPointSupport
    = "sys.hardwarefloatingPointSupport";
inline constexpr const char* kPropertyLocationAvailable = "sys.locationAvailable";
inline constexpr const char* kPropertyMicrophoneCount = "sys.microphoneCount";
inline constexpr const char* kPropertyOsRawName = "sys.os.rawname";
inline constexpr const char* kPropertyOsStdName = "sys.os.stdname";
inline constexpr const char* kPropertyOsVersion = "sys.os.version";
// Has no default in InitDefaultProperties: when nothing writes it, HasProperty is false and the
// getters give "", 0, false or null.
inline constexpr const char* kPropertyOsApiLevel = "sys.os.apiLevel";
inline constexpr const char* kPropertyPhysicalKeyboardCount = "sys.physicalKeyboardCount";
inline constexpr const char* kPropertyProcessorArchitecture = "sys.processor";
inline constexpr const char* kPropertySystemLanguage = "sys.language";
inline constexpr const char* kPropertySystemLocale = "sys.locale";
inline constexpr const char* kPropertySystemTotalRam = "sys.totalRAM";
inline constexpr const char* kPropertyTouchPadCount = "sys.touchPadCount";
inline constexpr const char* kPropertyTouchScreenCount = "sys.touchScreenCount";
inline constexpr const char* kPropertyTrackBallCount = "sys.trackBallCount";
inline constexpr const char* kPropertyVibratorCount = "sys.vibratorCount";
inline constexpr const char* kPropertyVirtualKeyboardCount = "sys.virtualKeyboardCount";
// Written as "0" by SystemIos::InitOsProperties; it has no default otherwise.
inline constexpr const char* kPropertyOtherAudioPlaying = "sys.otherAudioPlaying";
inline constexpr const char* kPropertyPlatformViewController = "sys.os.viewcontroller";
// Holds a pointer as decimal text, written by the pointer form of AddProperty and read back by
// GetLaunchOptions.
inline constexpr const char* kPropertyPlatformLaunchOptions = "sys.os.launchOptions";
inline constexpr const char* kPropertyPushNotificationData = "sys.os.pushNotificationData";
// Counts are text read with GetPropertyAsInt, so an absent count reads as 0.
inline constexpr const char* kPropertyPushNotificationCount = "sys.os.pushNotificationCount";
inline constexpr const char* kPropertyPushNotificationRawDataPointer
    = "sys.os.pushNotificationRawDataPointer";
// The same text as the push key: both names read and write one entry, so storing one replaces the
// other.
inline constexpr const char* kPropertyLocalNotificationRawDataPointer
    = kPropertyPushNotificationRawDataPointer;
inline constexpr const char* kPropertyLocalNotificationCount = "sys.os.localNotificationCount";

} // namespace Qorv::Brisel
