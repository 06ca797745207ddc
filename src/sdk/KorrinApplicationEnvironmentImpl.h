#pragma once
// The application environment component, so far with the facts the SDK's
// persistence and encryption need: bundle facts from the information
// dictionary, the SDK's folders (created, and the temporary one emptied,
// when the component is made) and the hardware address. Language, carrier,
// identifiers and the age requirement come with the rest of the component.

#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinLogSource.h"

#include <mutex>

class KorrinBaseCore;

class KorrinApplicationEnvironmentImpl final : public KorrinApplicationEnvironment,
                                               public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.environment.application";

    // Null (with a fatal-level message) when the folders cannot be made.
    static std::shared_ptr<KorrinApplicationEnvironmentImpl> create(
        const std::shared_ptr<KorrinBaseCore>& core);

    std::string getApplicationBundleId() override;
    void setApplicationBundleId(const std::string& bundleId) override;
    std::string getApplicationName() override;
    std::string getApplicationVersion() override;
    std::string getDocumentPath() override;
    std::string getCachePath() override;
    std::string getTempPath() override;
    std::string getMACAddress() override;

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "AppEnv"; }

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

    std::weak_ptr<KorrinBaseCore> m_core;
    std::mutex m_lock;
    std::string m_bundleId;
};
