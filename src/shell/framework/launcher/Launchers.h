#pragma once
// The two launcher modules: the web-browser launcher (type 1700) opens a URI
// given as text; the e-mail launcher (type 1800) builds a "mailto" URI from a
// recipient and the cc, bcc, subject and body fields. Both end in
// ISystem::LaunchUri: 0 when the host opened the URI, 1 when it did not.

#include "shell/framework/launcher/Uri.h"
#include "shell/framework/module/ParametrizedModule.h"

#include <string>

namespace Qorv::Brisel {

class IWebBrowserLauncher : public IModule {
public:
    virtual int Launch(const char* uri) = 0;
    virtual int Launch() = 0;
    // Stored unencoded, kept between launches.
    virtual void SetUri(const char* uri) = 0;
};

class IEmailLauncher : public IModule {
public:
    // Clears the recipient and every field.
    virtual void Reset() = 0;
    virtual int Launch() = 0;
    virtual void SetTo(const char* address, bool encode) = 0;
    // An empty text removes the field.
    virtual void SetCc(const char* text, bool encode) = 0;
    virtual void SetBcc(const char* text, bool encode) = 0;
    virtual void SetSubject(const char* text, bool encode) = 0;
    virtual void SetBody(const char* text, bool encode) = 0;
};

class WebBrowserLauncher : public ParametrizedModule<IWebBrowserLauncher> {
public:
    static constexpr int kTypeId = 1700;

    int Launch() override;
    int Launch(const char* uri) override;
    void SetUri(const char* uri) override { mUri = uri ? uri : ""; }

private:
    std::string mUri;
};

class EmailLauncher : public ParametrizedModule<IEmailLauncher> {
public:
    static constexpr int kTypeId = 1800;

    int Init(
        ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator) override;
    int Shutdown() override;
    int Launch() override;
    void Reset() override;
    void SetTo(const char* address, bool encode) override;
    void SetCc(const char* text, bool encode) override { SetField("cc", text, encode); }
    void SetBcc(const char* text, bool encode) override { SetField("bcc", text, encode); }
    void SetSubject(const char* text, bool encode) override { SetField("subject", text, encode); }
    void SetBody(const char* text, bool encode) override { SetField("body", text, encode); }

    const Uri* GetUri() const { return mUri; }

private:
    void SetField(const char* name, const char* value, bool encode);

    Uri* mUri = nullptr;
};

// "WebBrowserLauncher" (1700) and "EmailLauncher" (1800), made on request.
void RegisterWebBrowserLauncherModule();
void RegisterEmailLauncherModule();

} // namespace Qorv::Brisel
