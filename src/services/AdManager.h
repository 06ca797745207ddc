#pragma once
// The advertising policy. Linux shows no advertisements: it stays disabled,
// no interstitial is shown unless a test says one is, and the calls are
// recorded.

namespace Qorv::VantryDavivov {

class AdManager {
public:
    static AdManager* Get();
    // Creation and destruction by the application module (recorded).
    static void Instantiate();
    static void Destroy();

    virtual ~AdManager() = default;
    virtual bool IsInterstitialActive() const { return m_bInterstitialActive; }
    // Framework orientation of the display.
    void SetOrientation(int orientation);
    void OnApplicationResume();
    void ShowInterstitial(int kind);
    void SetPlayerAdvantage(int advantage);
    void ResetTimers();
    void EnableBannerTimer(bool on);
    void AddBannerToParentView();
    void ShowBanner();
    void ShowBannerBackgroundImage();
    // Height in pixels of the banner at the bottom of the screen; 0 while none
    // is shown, which on Linux is always.
    int GetBannerHeight() const { return m_iBannerHeight; }

    bool m_bEnabled = false; // advertising enabled
    bool m_bStaticBanner = false;
    bool m_bInterstitialShowing = false;
    bool m_bInterstitialActive = false; // a full-screen advertisement is up
    int m_iBannerHeight = 0;
};

// The advertising network's record of the age entered at the age gate.
class AdNetworkService {
public:
    static void RegisterFTUECompletion(int age);
};

// Age-related advertising restrictions.
class AgeComplianceManager {
public:
    static void ApplyAgeRestrictions();
    static int GetAgeOfCompliance() { return 13; }
};

} // namespace Qorv::VantryDavivov
