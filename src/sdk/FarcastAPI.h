#pragma once
// The services SDK's cross-promotion interface. Requests are recorded; until
// the SDK is built no promotion item is ever delivered.

#include <string>

namespace Qorv::FarcastPkg {

// Receives promotion items.
class FarcastObserver {
public:
    virtual ~FarcastObserver() = default;
    virtual void setNewFarcastIcon(const char* a, const char* b, const char* c, const char* d) = 0;
    virtual void setNewFarcastButton(
        const char* a, const char* b, const char* c, const char* d, const char* e, int type)
        = 0;
};

class FarcastAPI {
public:
    static FarcastAPI* Get();

    void FetchDisplayItems(FarcastObserver* observer);
    void FetchButtonItems(FarcastObserver* observer, int buttonType);
};

} // namespace Qorv::FarcastPkg

namespace Qorv::Korrin {

// The SDK's telemetry switch and session values.
class Tracking {
public:
    static Tracking* getComponent();
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    void addCustomSessionValue(const std::string& key, const std::string& value);

private:
    bool m_bEnabled = true;
};

// What the SDK knows of the application.
class ApplicationEnvironment {
public:
    static ApplicationEnvironment* getComponent();
    void setApplicationLanguageCode(const std::string& code) { m_Language = code; }
    const std::string& getApplicationLanguageCode() const { return m_Language; }

private:
    std::string m_Language;
};

} // namespace Qorv::Korrin
