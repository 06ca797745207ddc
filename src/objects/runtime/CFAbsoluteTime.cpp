#include "objects/runtime/CFAbsoluteTime.h"

#include "platform/os/Clock.h"

namespace {
constexpr double kSeconds1970To2001 = 978307200.0;
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    return static_cast<double>(Platform::Os::WallClockNanoseconds()) / 1e9 - kSeconds1970To2001;
}
