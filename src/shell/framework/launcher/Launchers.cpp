/*
 * Registers the two launcher modules for on-demand creation. The web launcher hands its stored URI
 * text to the system. The e-mail launcher owns a Uri with scheme "mailto", whose path is the
 * recipient and whose query holds the other fields. Without a system, or without the Uri, Launch
 * returns 1.
 */
#include "shell/framework/launcher/Launchers.h"

#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

Module* AllocWebBrowserLauncher(Allocator::ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<WebBrowserLauncher>(allocator, "QorvMCore::WebBrowserLauncher");
}

Module* AllocEmailLauncher(Allocator::ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<EmailLauncher>(allocator, "QorvMCore::EmailLauncher");
}

} // namespace

void RegisterWebBrowserLauncherModule()
{
    ModuleRegistry::AddEntry("WebBrowserLauncher",
        ModuleRegistryEntry(AllocWebBrowserLauncher, WebBrowserLauncher::kTypeId,
            "WebBrowserLauncher", "web browser launcher", ModuleRegistryEntry::kOnDemand));
}

void RegisterEmailLauncherModule()
{
    ModuleRegistry::AddEntry("EmailLauncher",
        ModuleRegistryEntry(AllocEmailLauncher, EmailLauncher::kTypeId, "EmailLauncher",
            "email launcher", ModuleRegistryEntry::kOnDemand));
}

int WebBrowserLauncher::Launch()
{
    return mSystem ? mSystem->LaunchUri(mUri.c_str()) : 1;
}

int WebBrowserLauncher::Launch(const char* uri)
{
    SetUri(uri);
    // The given URI is kept, so a later Launch() opens it again.
    return Launch();
}

int EmailLauncher::Init(
    ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    ParametrizedModule::Init(system, info, allocator);
    // The Uri is created here and released in Shutdown. If allocation fails, Init still returns 0,
    // every setter does nothing and Launch returns 1.
    mUri = CoreNew<Uri>(allocator, "QorvMCore::Uri");
    if (mUri) {
        mUri->Init(system ? system->GetMessageDispatcher() : nullptr, allocator);
        mUri->mScheme = "mailto";
    }
    return 0;
}

int EmailLauncher::Shutdown()
{
    ShutdownAndDelete(mAllocator, mUri);
    return ParametrizedModule::Shutdown();
}

int EmailLauncher::Launch()
{
    return mSystem && mUri ? mSystem->LaunchUri(mUri->BuildUriStr().c_str()) : 1;
}

void EmailLauncher::Reset()
{
    SetTo("", true);
    if (mUri)
        mUri->ClearQueryFields();
}

void EmailLauncher::SetTo(const char* address, bool encode)
{
    if (mUri == nullptr)
        return;
    const std::string text = address ? address : "";
    mUri->mPath = encode ? Uri::Encode(text, "") : text;
}

void EmailLauncher::SetField(const char* name, const char* value, bool encode)
{
    if (mUri == nullptr)
        return;
    const std::string text = value ? value : "";
    // An empty or null value erases the field. Otherwise, with encoding on, a subject "Hi, you" is
    // stored as "Hi%2C%20you", replacing any earlier value under the same name.
    if (text.empty())
        mUri->EraseQueryField(name);
    else
        mUri->AddQueryField(name, encode ? Uri::Encode(text, "") : text);
}

} // namespace Qorv::Brisel
