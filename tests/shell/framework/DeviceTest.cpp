/*
 * Checks that the device module reports its facts from system properties and maps the host's raw
 * orientation values to the standard orientation enum. Properties are added after the system
 * starts but before the module is fetched, and each test releases the module it fetched.
 */
#include "shell/framework/device/Device.h"
#include "FrameworkFixture.h"
#include "platform/input/HostMotion.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/module/ModuleManager.h"

#include <gtest/gtest.h>

namespace {

using namespace Qorv::Brisel;
using FrameworkTest::StartedSystem;
using Platform::Input::HostMotion;

TEST(Device, FactsComeFromTheSystemProperties)
{
    StartedSystem system(RegisterDeviceModule);
    system->GetProperties().AddProperty(kPropertyDeviceName, "kitchen-table");
    system->GetProperties().AddProperty(kPropertySystemLocale, "fr_CA");
    auto* device = static_cast<IDevice*>(system->GetModuleManager()->GetModule(300, 0));
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->GetName(), "kitchen-table");
    // Description and platform name are fixed strings, not read from properties.
    EXPECT_STREQ(device->GetDescription(), "device hardware");
    EXPECT_STREQ(device->GetPlatformName(), "Linux");
    EXPECT_STREQ(device->GetLocale(), "fr_CA");
    EXPECT_STREQ(device->GetModel(), system->GetPropertyAsString(kPropertyDeviceModel));
    EXPECT_TRUE(device->IsDeviceOrientationSupported());
    system->GetModuleManager()->ReleaseModule(device);
}

TEST(Device, PlatformOrientationsMapToStandardValues)
{
    StartedSystem system(RegisterDeviceModule);
    auto* device = static_cast<Device*>(
        static_cast<IDevice*>(system->GetModuleManager()->GetModule(300, 0)));
    DeviceOrientationHandler* handler = device->GetOrientationHandler();
    // Raw values 0 and 7 both map to unknown; 1 to 6 map in the order listed.
    const Orientation expected[] = {kOrientationUnknown, kOrientationPortrait,
        kOrientationPortraitUpsideDown, kOrientationLandscapeLeft, kOrientationLandscapeRight,
        kOrientationFaceUp, kOrientationFaceDown, kOrientationUnknown};
    for (int raw = 0; raw <= 7; ++raw)
        EXPECT_EQ(handler->RawToStdOrientation(raw), expected[raw]) << raw;
    // Focused: the handler listens to the host's motion state.
    EXPECT_TRUE(HostMotion::IsGeneratingDeviceOrientationNotifications());
    EXPECT_EQ(device->GetDeviceOrientation(),
        handler->RawToStdOrientation(HostMotion::GetDeviceOrientation()));
    system->GetModuleManager()->ReleaseModule(device);
    // Releasing the module stops the host's orientation notifications.
    EXPECT_FALSE(HostMotion::IsGeneratingDeviceOrientationNotifications());
}

} // namespace
