#pragma once
// What the SDK knows of the running application and device: the bundle's
// identifier, name and version, the application's language, the SDK's own
// folders, carrier, device model, hardware and IP addresses, identifiers,
// the game's player id and the minimum legal registration age of the
// device's country. Empty texts stand for "none". Any thread.

#include "sdk/KorrinComponent.h"

#include <memory>
#include <string>

inline constexpr char KORRIN_NOTIFICATION_AGE_COMPLIANCE_REFRESHED[]
    = "korrin.notification.age_compliance_refreshed";

class KorrinApplicationEnvironment : public KorrinComponent {
public:
    // The core's environment component (no state check); null without one.
    static std::shared_ptr<KorrinApplicationEnvironment> getComponent();

    virtual std::string getApplicationBundleId() = 0;
    virtual void setApplicationBundleId(const std::string& bundleId) = 0;
    virtual std::string getApplicationName() = 0;
    virtual std::string getApplicationVersion() = 0;
    // The language code ("en", "en-GB", "zh-Hans-CN"); the setter validates
    // it (an invalid one changes nothing), announces a change and persists it.
    virtual std::string getApplicationLanguageCode() = 0;
    virtual void setApplicationLanguageCode(const std::string& code) = 0;
    // <documents>/Korrin/<configuration name>, <caches>/Korrin/<configuration
    // name> and its "temp" folder (the SDK's temporary folder, emptied at
    // each start of the process).
    virtual std::string getDocumentPath() = 0;
    virtual std::string getCachePath() = 0;
    virtual std::string getTempPath() = 0;
    // Mobile country code then network code, three digits each ("000000"
    // without a cellular provider).
    virtual std::string getCarrier() = 0;
    // The device model ("x86_64").
    virtual std::string getDeviceString() = 0;
    // The network hardware address as "XX-XX-XX-XX-XX-XX"; empty when the
    // device shows none.
    virtual std::string getMACAddress() = 0;
    // An IPv4 address of the device in dotted text; "127.0.0.1" without one.
    virtual std::string getIPAddress() = 0;
    // Upper-case UUID texts; empty when unavailable.
    virtual std::string getIdentifierForVendor() = 0;
    virtual std::string getIdentifierForAdvertiser() = 0;
    // The stored minimum age when under 24 hours old, else -1.
    virtual int getAgeCompliance() = 0;
    // Asks the service platform; the answer comes as
    // KORRIN_NOTIFICATION_AGE_COMPLIANCE_REFRESHED ("result" "1", or "0"
    // with "error"), at once when the network is not usable.
    virtual void refreshAgeCompliance() = 0;
    virtual std::string getGameSpecifiedPlayerId() = 0;
    virtual void setGameSpecifiedPlayerId(const std::string& playerId) = 0;
    // Whether an ad campaign brought the installation (never on this host).
    virtual bool getIadAttribution() = 0;
};
