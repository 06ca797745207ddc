#pragma once
// What the SDK fixes of the service platform's servers: the server URL keys
// and API paths, and the addresses that are configuration: the director of
// each server configuration and the two network verification addresses,
// read from the bundle's information dictionary ("KorrinDirectorAddresses":
// {"int", "stage", "live"}; "KorrinVerificationAddresses": [first, second]).
// Both are empty unless configured: then nothing is sent outside, and the
// reason is logged once per process.

#include <string>
#include <vector>

namespace KorrinServers {

inline constexpr char kServerUrlKeyUser[] = "tessaro.user";
inline constexpr char kServerUrlKeyTracking[] = "tessaro.tracking";
inline constexpr char kServerUrlKeyServerToServer[] = "tessaro.s2s";
inline constexpr char kServerUrlKeyMessages[] = "tessaro.m2u";
inline constexpr char kServerUrlKeyPushExchange[] = "tessaro.pns";
inline constexpr char kServerUrlKeyGeolocation[] = "geoip.url";
inline constexpr char kServerUrlKeyAdsConfig[] = "adsconfig";

inline constexpr char kApiDirection[] = "/director/api/iphone/getDirectionByBundle";
inline constexpr char kApiGetDeviceId[] = "/user/api/iphone/getDeviceID";
inline constexpr char kApiValidateDeviceId[] = "/user/api/iphone/validateDeviceID";
inline constexpr char kApiGetAnonymousUid[] = "/user/api/iphone/getAnonUid";
inline constexpr char kApiLogEvent[] = "/tracking/api/core/logEvent";
inline constexpr char kApiPostEvents[] = "/s2s/api/core/postEvents";
inline constexpr char kApiStorePushIds[] = "/m2u/api/iphone/storePids";
inline constexpr char kApiRevokePushIds[] = "/m2u/api/iphone/revokePids";
inline constexpr char kApiGetMessage[] = "/m2u/api/core/getMessage";
inline constexpr char kApiSendPushTemplate[]
    = "/exchange/api/iphone/sendPushNotificationTemplateByUid";
inline constexpr char kApiAgeRequirements[] = "/rest/agerequirements/ip";
inline constexpr char kApiGeolocationByIp[] = "/cipgl/api/core/getGeolocationByIP";

// The director's base URL for a server configuration; empty when none is
// configured (logged once).
std::string directorAddress(int configuration);
// The verification addresses in order; empty when none is configured
// (logged once). One configured address serves as both.
std::vector<std::string> verificationAddresses();

} // namespace KorrinServers
