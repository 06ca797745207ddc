#pragma once
// The advertising policy. Linux shows no advertisements: it stays disabled,
// no interstitial is ever active, and the calls are recorded.

namespace Qorv::VantryDavivov {

class AdManager {
public:
    static AdManager* Get();

    virtual ~AdManager() = default;
    virtual bool IsInterstitialActive() const { return false; }
    void ShowInterstitial(int kind);
    void SetPlayerAdvantage(int advantage);
    void ResetTimers();
    void EnableBannerTimer(bool on);
    void AddBannerToParentView();
    void ShowBanner();
    void ShowBannerBackgroundImage();

    bool m_bEnabled = false; // advertising enabled
    bool m_bStaticBanner = false;
    bool m_bInterstitialShowing = false;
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
