#pragma once
// The session's numbered events and the records some of them carry.

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::VantryDavivov {

enum SessionEvent : unsigned {
    kMpOpenGameSettings = 10030,
    kMpBootCancelled = 10031,
    kMpBootDuringGame = 10032,
    kMpBootInLobby = 10033,
    kMpExitToMenu = 10034,
    kMpDecideSeat = 10035,
    kMpDeniedClosed = 10036,
    kMpClientBooted = 10037,
    kMpSendReadiness = 10038,
    kMpSendToken = 10039,
    kMpJoinDialogShown = 10040,
    kMpBootConfirm = 10041,
    kMpClientDropped = 10042,
    kMpClientJoin = 10043,
    kMpClientReadiness = 10044,
    kMpClientToken = 10045,
    kMpLeave = 10046,
    kMpAskHouseRules = 10047,
    kMpSyncLobby = 10048,
    kMpSeatGranted = 10049,
    kMpEndAdmissionHold = 10050,
    kMpOfferBoot = 10051,
    kMpConnect = 10052,
    kMpContinueAsClient = 10053,
    kMpStopJoining = 10054,
    kMpRestartBrowsing = 10055,
    kMpStopBrowser = 10056,
    kMpStartBrowser = 10057,
    kMpBrowseAgain = 10058,
    kMpSeatedAsClient = 10059,
    kMpWaitForHost = 10060,
    kMpHost = 10061,
    kMpAdmitReturning = 10062,
    kMpRefuseReturning = 10063,
    kMpReturningPending = 10064,
    kMpWifiLost = 10065,
    kMpSaveFlag = 10066,
    kMpAnswerConnect = 10067,
    kMpHandshake = 10068,
    kMpConnectRequest = 10069,
    kMpSaveFlagRead = 10070,
    kMpAdoptSetup = 10071,
    kMpStopBrowsing = 10072,
    kMpBrowseLastHost = 10073,
    kMpBrowserOff = 10074,
    kMpHostAgain = 10075,
    kMpSendHouseRules = 10081,
};

// 10052: the host to connect to (IPv4 address as the browser reports it, port).
struct HostAddress {
    uint32_t ipv4 = 0;
    uint16_t port = 0;
};

// 10043: a lobby join as the host received it.
struct GameSetupClientJoin {
    int32_t netId = 0;
    unsigned connectionId = 0;
    unsigned netVersion = 6;
    int32_t tokenCount = 0;
    std::vector<std::string> tokenNames;
    char16_t name[16] = {};
};

// 10044: a seat's readiness.
struct GameSetupClientReadiness {
    int32_t netId = 0;
    uint8_t ready = 0;
};

// 10045: a seat's token choice.
struct GameSetupClientTokenChange {
    int32_t netId = 0;
    std::string tokenName;
};

// 10041: a boot to confirm (connection id, the seat's name, in the lobby).
struct BootRequest {
    int32_t connectionId = 0;
    char16_t name[16] = {};
    uint8_t lobby = 0;
};

} // namespace Qorv::VantryDavivov
