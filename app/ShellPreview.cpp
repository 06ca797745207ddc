/*
 * Runs the application framework with one extra module that paints the display and reports how
 * many frames were drawn. RunShellPreview installs startup hooks whose callback registers the
 * display, touch-screen and device modules and the preview module, then launches and runs the host
 * delegate on a window or off-screen surface. The framework makes the preview module from its
 * registry entry; its Init takes the display, makes a GLES2 view and context, and subscribes to
 * updates. Each OnUpdate clears to a pulsing colour and swaps buffers, and Shutdown undoes Init in
 * reverse order.
 */
#include "app/ShellPreview.h"

#include "platform/gl/GlContext.h"
#include "shell/framework/application/Application.h"
#include "shell/framework/device/Device.h"
#include "shell/framework/display/DisplayIos.h"
#include "shell/framework/display/IDisplay.h"
#include "shell/framework/main/StartupHooks.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/touch/TouchScreen.h"
#include "shell/framework/trace/LogFormatter.h"
#include "shell/framework/util/CoreNew.h"
#include "shell/host/AppDelegate.h"

#include <GLES2/gl2.h>
#include <cmath>
#include <cstdio>

namespace {

using namespace Qorv::Brisel;

class ShellPreviewApplication : public Application, public IUpdateListener {
public:
    int Init(ISystem* system, const ModuleInfo* info,
        Qorv::Allocator::ICoreAllocator* allocator) override
    {
        Application::Init(system, info, allocator);
        // The module fetched under id 400 is used as the display; without it OnUpdate draws
        // nothing.
        mDisplay = static_cast<IDisplay*>(mModuleManager->GetModule(400, 0));
        if (mDisplay && mDisplay->CreateView(kNativeViewTypeOpenGLES2))
            mDisplay->CreateGraphicsContext(kGraphicsImplementationOpenGLES20, allocator);
        AddUpdateListener(this);
        return 0;
    }
    int Shutdown() override
    {
        // The listener goes first, so no update can reach a display that has been released.
        RemoveUpdateListener(this);
        if (mDisplay)
            mModuleManager->ReleaseModule(mDisplay);
        mDisplay = nullptr;
        return Application::Shutdown();
    }
    void OnUpdate(void*) override
    {
        if (mDisplay == nullptr)
            return;
        mDisplay->MakeCurrent();
        // Between the two sea blues #2F6F8F and #5FA8C8, once every four seconds.
        const float t = 0.5f - 0.5f * std::cos(float(mFrame++) * 6.2831853f / 120.0f);
        glClearColor(
            (47 + t * 48) / 255.0f, (111 + t * 57) / 255.0f, (143 + t * 57) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mDisplay->SwapBuffers();
    }

private:
    IDisplay* mDisplay = nullptr;
    unsigned mFrame = 0;
};

Module* AllocShellPreview(Qorv::Allocator::ICoreAllocator* allocator, ISystem*)
{
    return CoreNew<ShellPreviewApplication>(allocator, "ShellPreviewApplication");
}

void RegisterShellModules()
{
    RegisterDisplayModule(0);
    RegisterTouchscreenModule();
    RegisterDeviceModule();
    ModuleRegistry::AddEntry("ShellPreview",
        ModuleRegistryEntry(AllocShellPreview, 1000000, "ShellPreview", "shell preview",
            ModuleRegistryEntry::kAutomatic));
}

} // namespace

int RunShellPreview(const ShellPreviewOptions& options)
{
    // Static, so the hooks outlive this call for as long as the framework may read them.
    static const StartupHooks kHooks {nullptr, RegisterShellModules};
    SetStartupHooks(&kHooks);
    HostLaunchOptions launch;
    launch.surface = options.headless ? Platform::Gl::SurfaceKind::kHeadless
                                      : Platform::Gl::SurfaceKind::kAuto;
    launch.framesDirectory = options.framesDirectory;
    launch.frameLimit = options.frameCount;
    int code = 1;
    unsigned frames = 0;
    std::string surface;
    {
        AppDelegate delegate;
        if (!delegate.didFinishLaunchingWithOptions(launch)) {
            std::fprintf(stderr, "davivov: no window or off-screen GL context could be made\n");
            return 1;
        }
        // Copied into a string, because the delegate and its surface are gone by the time the
        // summary is printed.
        surface = delegate.surface()->Description();
        code = delegate.Run();
        frames = delegate.framesDrawn();
    }
    ShutdownTraceSystem();
    std::printf(
        "The shell drew %u frames (%s) and ended with code %d.\n", frames, surface.c_str(), code);
    return code;
}
