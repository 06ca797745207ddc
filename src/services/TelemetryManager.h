#pragma once
// The game's telemetry. Until the services are built it keeps its flags and
// counters and records each logged event (Platform::Os::CallRecord).

#include <string>
#include <vector>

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
    void LogSessionEndEvent();
    void ResetSessionData();
    // The texts of the local notifications that reached the game.
    void ClearLocalNoteMessages() { m_LocalNoteMessages.clear(); }
    void AddLocalNoteMessage(const std::string& text) { m_LocalNoteMessages.push_back(text); }
    const std::vector<std::string>& localNoteMessages() const { return m_LocalNoteMessages; }

    bool m_bPerGameFlag = false;
    int m_iPerGameCounter = 0;
    bool m_bEnvironmentRandom = false;
    // Notification texts are being collected for the next launch event.
    bool m_bCollectingLocalNotes = false;
    // The application was opened from a notification.
    bool m_bOpenedFromLocalNote = false;

private:
    std::vector<std::string> m_LocalNoteMessages;
};

} // namespace Qorv::VantryDavivov
