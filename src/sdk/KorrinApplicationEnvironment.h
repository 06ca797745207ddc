#pragma once
// What the SDK knows of the running application and device: the bundle's
// identifier, name and version, the SDK's own folders and the device's
// hardware address. Empty texts stand for "none". Any thread.

#include "sdk/KorrinComponent.h"

#include <memory>
#include <string>

class KorrinApplicationEnvironment : public KorrinComponent {
public:
    // The core's environment component (no state check); null without one.
    static std::shared_ptr<KorrinApplicationEnvironment> getComponent();

    virtual std::string getApplicationBundleId() = 0;
    virtual void setApplicationBundleId(const std::string& bundleId) = 0;
    virtual std::string getApplicationName() = 0;
    virtual std::string getApplicationVersion() = 0;
    // <documents>/Korrin/<configuration name>, <caches>/Korrin/<configuration
    // name> and its "temp" folder.
    virtual std::string getDocumentPath() = 0;
    virtual std::string getCachePath() = 0;
    virtual std::string getTempPath() = 0;
    // The network hardware address as "XX-XX-XX-XX-XX-XX"; empty when the
    // device shows none.
    virtual std::string getMACAddress() = 0;
};
