/*
 * Configuration numbers, version texts, notification names and payload keys and values, all plain
 * constants with no code, so every part of the SDK uses the same text or number.
 */
#pragma once
// Texts and numbers shared by the whole SDK (the game's bridge mirrors them).

// Server configurations (KorrinBase configurationToName / configurationFromName).
enum KorrinConfiguration : int {
    // These integers are the values that get stored and passed around, so renumbering one changes
    // what a stored or passed number means.
    kKorrinConfigurationUnknown = 0,
    kKorrinConfigurationInt = 1,
    kKorrinConfigurationStage = 2,
    kKorrinConfigurationLive = 3,
    kKorrinConfigurationCustom = 4,
};

inline constexpr char KORRIN_ID[] = "Korrin";
inline constexpr char KORRIN_DOMAIN[] = "com.qorv.korrin";
// The SDK and release version texts are separate constants, though here they hold the same text.
inline constexpr char KORRIN_SDK_VERSION[] = "1.20.15.0623";
inline constexpr char KORRIN_RELEASE_VERSION[] = "1.20.15.0623";

// Notification names are full dotted texts that share one common prefix.
inline constexpr char KORRIN_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED[]
    = "korrin.notification.componentIndependentSetupFinished";
inline constexpr char KORRIN_NOTIFICATION_NETWORK_STATUS_CHANGE[]
    = "korrin.notification.networkStatusChange";
inline constexpr char KORRIN_NOTIFICATION_LANGUAGE_CHANGE[] = "korrin.notification.languageChange";
inline constexpr char KORRIN_NOTIFICATION_LOGIN_STATUS_CHANGE[]
    = "korrin.notification.loginStatusChange";
inline constexpr char KORRIN_NOTIFICATION_IN_APP_MESSAGE_REFRESH[]
    = "korrin.notification.inAppMessageRefresh";

// Keys of the payload dictionaries; KorrinError::userInfo fills the reason and cause keys.
inline constexpr char KORRIN_DICTIONARY_KEY_REASON_STRING[] = "reason";
inline constexpr char KORRIN_DICTIONARY_KEY_CAUSE_ERROR[] = "cause";
inline constexpr char KORRIN_DICTIONARY_KEY_RESULT_BOOLEAN[] = "result";
inline constexpr char KORRIN_DICTIONARY_KEY_ERROR_OBJECT[] = "error";
inline constexpr char KORRIN_DICTIONARY_KEY_STATE_STRING[] = "state";
inline constexpr char KORRIN_DICTIONARY_KEY_STATUS_STRING[] = "status";
inline constexpr char KORRIN_DICTIONARY_KEY_MODE_STRING[] = "mode";
inline constexpr char KORRIN_DICTIONARY_KEY_APPRESUME_FROM_PN[] = "app.resume.pn";
// A result travels under the result key as the text "1" or "0", not as a boolean.
inline constexpr char KORRIN_DICTIONARY_VALUE_RESULT_SUCCESS[] = "1";
inline constexpr char KORRIN_DICTIONARY_VALUE_RESULT_FAILURE[] = "0";
