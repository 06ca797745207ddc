// What the layers below the module use of it: the shared statics, the plain
// queries and the free accessors. Nothing here reaches above the framework.
#include "shell/game/GameApplication.h"

#include "files/io/Directory.h"
#include "services/DownloadManager.h"
#include "shell/framework/power/FrameworkServices.h"

#include <algorithm>
#include <cstring>

namespace Qorv::VantryDavivov {

GameApplication* GameApplication::mApplication = nullptr;
std::string GameApplication::mGraphicInterface = "Unknown";
const ApplicationPoint GameApplication::kInvalidPoint = {-1.0f, -1.0f};
bool bNormalOrientationIsLandscape = false;

int GameApplication::ScreenSizeClassFor(const char* model, int width, int height)
{
    // A null model counts as a phone.
    const bool tablet = model != nullptr && std::strncmp(model, "iPad", 4) == 0;
    // Only the smaller side decides the class, so the orientation does not matter. An iPad at
    // 768x1024 gives 5 and one at 600 gives 4. Phones: 1170 gives 3, 750 gives 2, and 540
    // (inclusive) gives 1.
    const float smaller = float(std::min(width, height));
    if (tablet)
        return smaller < 640.0f ? 4 : 5;
    if (smaller >= 1080.0f)
        return 3;
    return smaller <= 540.0f ? 1 : 2;
}

const char* GameApplication::GraphicImplementationToString(int type)
{
    // Several implementation types share one name. Unknown types give "Unknown", the same text
    // `mGraphicInterface` starts with.
    switch (type) {
    case 1:
        return "Qorv::Brisel::kNativeViewTypeDSA";
    case 2:
    case 3:
    case 4:
        return "Qorv::Graphics::IOpenGLES11";
    case 5:
        return "Qorv::Graphics::IOpenGLES2011";
    case 6:
    case 7:
        return "Qorv::Graphics::IOpenGLES20";
    default:
        return "Unknown";
    }
}

// A natural-landscape display passes 1, 2, 4 and 8 through unchanged. A natural-portrait one swaps
// 1 with 2 and 4 with 8, so (4, false) gives 8. Every other value, including combinations, gives
// 0.
int GameApplication::MapOrientation(int o, bool naturalLandscape)
{
    switch (o) {
    case 1:
        return naturalLandscape ? 1 : 2;
    case 2:
        return naturalLandscape ? 2 : 1;
    case 4:
        return naturalLandscape ? 4 : 8;
    case 8:
        return naturalLandscape ? 8 : 4;
    default:
        return 0;
    }
}

const char* GameApplication::GetRootDownloadDir() const
{
    return DownloadManager::GetInstance()->GetRootDownloadDir();
}

std::string GameApplication::getMainResourcesPath() const
{
    return Brisel::GetAppBundledResourceDirectory().c_str();
}

bool GameApplication::CheckForSaveGameDiskSpace() const
{
    // The free space of the drive holding the application-data directory must be at least 1048576
    // bytes; the launch check below needs 20971520.
    return HasSaveGameSpace(IO::GetDriveFreeSpace(Brisel::GetAppDataDirectory().c_str()));
}

bool GameApplication::CheckForLaunchDiskSpace() const
{
    return HasLaunchSpace(IO::GetDriveFreeSpace(Brisel::GetAppDataDirectory().c_str()));
}

} // namespace Qorv::VantryDavivov

using Qorv::VantryDavivov::GameApplication;

Qorv::Allocator::ICoreAllocator* GameApplicationGetAllocator()
{
    // Null before the module is constructed and after it is destroyed.
    return GameApplication::mApplication ? GameApplication::mApplication->GetAllocator() : nullptr;
}

float GameApplicationGetWidth()
{
    GameApplication* app = GameApplication::mApplication;
    // 0 when there is no module or no display yet; otherwise the display's pixel width as a float.
    return app && app->GetDisplay() ? float(app->GetDisplay()->GetWidth()) : 0.0f;
}

float GameApplicationGetHeight()
{
    GameApplication* app = GameApplication::mApplication;
    return app && app->GetDisplay() ? float(app->GetDisplay()->GetHeight()) : 0.0f;
}

void* GameApplicationGetGraphicsInterface(const char* name)
{
    GameApplication* app = GameApplication::mApplication;
    // Null under the same conditions; otherwise the display's interface of that name.
    return app && app->GetDisplay() ? app->GetDisplay()->GetGraphicsInterface(name) : nullptr;
}
