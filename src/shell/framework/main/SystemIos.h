#pragma once
// The platform system. Its operating-system properties come from the Linux
// host ("Linux" is the platform name that configuration sections match);
// frame-rate and root view controller questions go to the platform shell
// that owns it, when there is one; URIs go to the host's launcher.

#include "shell/framework/main/System.h"

namespace Qorv::Brisel {

// What the system asks of the platform shell that owns it.
class IPlatformShell {
public:
    virtual ~IPlatformShell() = default;
    virtual unsigned GetFpsLimit() = 0;
    // Restarts a running frame timer with the new period.
    virtual void SetFpsLimit(unsigned fps) = 0;
    virtual void* GetPlatformRootViewController() = 0;
};

class SystemIos : public System {
public:
    static constexpr const char* kPlatformName = "Linux";

    explicit SystemIos(IPlatformShell* shell = nullptr)
        : mShell(shell)
    {
    }

    int GetOperatingSystemId() const override { return 3; }
    unsigned GetFpsLimit() override;
    void SetFpsLimit(unsigned fps) override;
    void* GetRootViewControllerIOS() const override;
    void FpsLimiterEndOfFrame() override { }
    // 0 when the host opened the URI, 1 when not (headless, or not a URI).
    int LaunchUri(const char* uri) override;
    void InitOsProperties() override;
    // The shell paces frames; no limiter is made.
    void CreateFpsLimiter() override { }
    void ReleaseFpsLimiter() override { }

private:
    // Stores a host text, cut to the 255 bytes the platform's buffers carried.
    void AddHostProperty(const char* key, const std::string& value);

    IPlatformShell* mShell;
};

} // namespace Qorv::Brisel
