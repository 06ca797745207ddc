// The parts of the application module that the game flow calls. Until the
// module's display and views exist they record their calls
// (Platform::Os::CallRecord).
#include "shell/game/GameApplication.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

void GameApplication::forceOrientation(int engineOrientation, bool fromDevice)
{
    CallRecord::Add("GameApplication::forceOrientation", {engineOrientation, fromDevice});
}

void GameApplication::placeViews(float x, float y, float width, float height, float radians)
{
    CallRecord::Add("GameApplication::placeViews",
        {(long long)x, (long long)y, (long long)width, (long long)height,
            (long long)(radians * 1000.0f)});
}

void GameApplication::Exit(int code)
{
    CallRecord::Add("GameApplication::Exit", {code});
}

} // namespace Qorv::VantryDavivov
