#pragma once
// The game's telemetry. Until the services are built it keeps its flags and
// counters and records each logged event (Platform::Os::CallRecord).

namespace Qorv::VantryDavivov {

class TelemetryManager {
public:
    static TelemetryManager* GetInstance();

    void LogGameStartEvents();
    void LogGameEndEvents();
    void LogTutorialEvent(int tutorialId);
    void LogRateAppEvent();
    void LogFarcastClick(const char* promoId, int kind);
    void LogFarcastAppInstalled(const char* promoId);
    void LogFarcastError(const char* promoId);
    void UpdateTimeToStartGame(float dt);
    void UpdateStoreViewTime(float dt);
    void UpdateLocalNoteTelemetryDelay(float dt);

    bool m_bPerGameFlag = false;
    int m_iPerGameCounter = 0;
    bool m_bEnvironmentRandom = false;
};

} // namespace Qorv::VantryDavivov
