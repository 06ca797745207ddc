/*
 * Fills the system property set from host facts and forwards frame-rate and view-controller
 * questions to the owning shell, answering 0 or null when there is none. InitOsProperties writes
 * over earlier values entry by entry, since AddProperty replaces them. Host texts go through
 * AddHostProperty to be cut to length.
 */
#include "shell/framework/main/SystemIos.h"

#include "core/stdc/StringFunctions.h"
#include "platform/input/HostMotion.h"
#include "platform/os/HostFacts.h"
#include "platform/os/SystemLanguage.h"
#include "platform/os/UriLauncher.h"
#include "shell/framework/main/CoreConfiguration.h"
#include "shell/framework/main/SystemProperties.h"

#ifndef DAVIVOV_VERSION
// Builds without the define store the empty version text.
#define DAVIVOV_VERSION ""
#endif

namespace Qorv::Brisel {

namespace {

constexpr size_t kHostTextCapacity = 256;

} // namespace

unsigned SystemIos::GetFpsLimit()
{
    return mShell ? mShell->GetFpsLimit() : 0;
}

void SystemIos::SetFpsLimit(unsigned fps)
{
    if (mShell)
        mShell->SetFpsLimit(fps);
}

void* SystemIos::GetRootViewControllerIOS() const
{
    return mShell ? mShell->GetPlatformRootViewController() : nullptr;
}

int SystemIos::LaunchUri(const char* uri)
{
    return Platform::Os::UriLauncher::Open(uri) ? 0 : 1;
}

void SystemIos::AddHostProperty(const char* key, const std::string& value)
{
    // substr keeps a shorter text whole; a 300-byte host name is stored as its first 255 bytes.
    mProperties.AddProperty(key, value.substr(0, kHostTextCapacity - 1).c_str());
}

void SystemIos::InitOsProperties()
{
    using Platform::Os::HostFacts;
    // Read once, because it serves as both the device model and the processor property.
    const std::string machine = HostFacts::Machine();
    AddHostProperty(kPropertyApplicationVersion, DAVIVOV_VERSION);
    AddHostProperty(kPropertyDeviceModel, machine);
    AddHostProperty(kPropertyDeviceName, HostFacts::HostName());
    // An empty id stores nothing, which leaves any earlier value in place.
    if (const std::string id = HostFacts::MachineId(); !id.empty())
        AddHostProperty(kPropertyDeviceUniqueID, id);
    const CoreConfiguration* configuration = GetCoreConfiguration();
    // The count is "2" only when the configuration exists and enables the second screen.
    mProperties.AddProperty(
        kPropertyDisplayCount, configuration && configuration->mSecondScreenEnabled ? "2" : "1");
    AddHostProperty(kPropertyOsRawName, HostFacts::SystemName());
    mProperties.AddProperty(kPropertyOsStdName, kPlatformName);
    AddHostProperty(kPropertyOsVersion, HostFacts::SystemRelease());
    AddHostProperty(kPropertyProcessorArchitecture, machine);
    // en_GB.UTF-8: the preferred language "en-GB", the locale "en_GB".
    if (const std::string language = Platform::Os::SystemLanguage::Get(); !language.empty()) {
        AddHostProperty(kPropertySystemLanguage, language);
        AddHostProperty(kPropertySystemLocale, Platform::Os::SystemLanguage::GetLocale());
    }
    mProperties.AddProperty(kPropertyAccelerometerCount,
        Platform::Input::HostMotion::IsAccelerometerAvailable() ? "1" : "0");
    mProperties.AddProperty(kPropertyTouchScreenCount, "1");
    // Case-insensitive match on the first six bytes, so "iphone5,1" counts and "x86_64" does not.
    const bool phone = StdC::Strnicmp(machine.c_str(), "iPhone", 6) == 0;
    mProperties.AddProperty(kPropertyVibratorCount, phone ? "1" : "0");
    mProperties.AddProperty(kPropertyVirtualKeyboardCount, "1");
    mProperties.AddProperty(kPropertyOtherAudioPlaying, "0");
}

} // namespace Qorv::Brisel
