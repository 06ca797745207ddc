#pragma once
// The application environment component. Bundle facts come from the
// information dictionary; device facts from the host's device facts, with
// the network interface named by the information key
// "KorrinNetworkInterface" (else the first one on a device); the vendor
// identifier is a keyed hash of the machine id (the key is the bundle id's
// vendor part, so the machine id itself never leaves the device). The
// language and the game's player id are kept in the document store, the
// age requirement in the cache store.

#include "platform/net/DeviceFacts.h"
#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinError.h"
#include "sdk/KorrinLogSource.h"

#include <mutex>
#include <optional>

class KorrinBaseCore;
class KorrinTessaroNetworkConnectionHandle;

class KorrinApplicationEnvironmentImpl final
    : public KorrinApplicationEnvironment,
      public KorrinLogSource,
      public std::enable_shared_from_this<KorrinApplicationEnvironmentImpl> {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.environment.application";
    static constexpr char kLanguageKey[] = "language";
    static constexpr char kPlayerIdKey[] = "korrin_applicationenvironment_game_specified_id";
    static constexpr char kTimeRetrievedKey[] = "timeRetrieved";
    static constexpr char kAgeRequirementKey[] = "ageRequirement";
    static constexpr int kAgeValiditySeconds = 86400;

    // Null (with a fatal-level message) when the folders cannot be made.
    static std::shared_ptr<KorrinApplicationEnvironmentImpl> create(
        const std::shared_ptr<KorrinBaseCore>& core);

    std::string getApplicationBundleId() override;
    void setApplicationBundleId(const std::string& bundleId) override;
    std::string getApplicationName() override;
    std::string getApplicationVersion() override;
    std::string getApplicationLanguageCode() override;
    void setApplicationLanguageCode(const std::string& code) override;
    std::string getDocumentPath() override;
    std::string getCachePath() override;
    std::string getTempPath() override;
    std::string getCarrier() override;
    std::string getDeviceString() override;
    std::string getMACAddress() override;
    std::string getIPAddress() override;
    std::string getIdentifierForVendor() override;
    std::string getIdentifierForAdvertiser() override { return std::string(); }
    int getAgeCompliance() override;
    void refreshAgeCompliance() override;
    std::string getGameSpecifiedPlayerId() override;
    void setGameSpecifiedPlayerId(const std::string& playerId) override;
    bool getIadAttribution() override { return false; }

    // The normalised code ("_" becomes "-"), or nothing (logged) when it is
    // not a known language with an optional script and known region.
    static std::optional<std::string> validatedLanguageCode(const std::string& code);
    void setApplicationLanguageCode(const std::string& code, bool fromDevice);
    // The user's first preferred language, else the locale's identifier.
    std::string getDeviceLanguage();
    // MCC then MNC, each left-padded with "0" to three characters.
    static std::string carrierIdentifier(const std::optional<Platform::Net::CarrierFacts>& carrier);

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "AppEnv"; }
    void restore() override;

private:
    explicit KorrinApplicationEnvironmentImpl(const std::shared_ptr<KorrinBaseCore>& core);
    bool makeFolders();
    void emptyTempFolder();
    // The text of an information key; empty, with the fatal-level message
    // naming `property`, when it is not a non-empty text.
    std::string bundleText(const char* key, const char* property);
    std::string configurationName() const;
    // The SDK's folder for this configuration in a folder of the host; empty
    // when the host's is unknown.
    std::string sdkFolderIn(const std::string& folder) const;
    std::string networkInterface() const;
    void saveLanguage(const std::string& code);
    void ageComplianceReplied(const std::shared_ptr<KorrinTessaroNetworkConnectionHandle>& handle);
    void postAgeCompliance(KorrinErrorRef error);

    std::weak_ptr<KorrinBaseCore> m_core;
    std::mutex m_lock;
    std::string m_bundleId;
    std::optional<std::string> m_languageCode;
    std::string m_playerId;
};
