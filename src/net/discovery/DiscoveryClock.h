#pragma once
// The clock of local discovery: monotonic milliseconds and sleeps. Tests run
// it faster than real time with SetScale, so that the discovery's
// intervals (answers kept for a second, reports every half second) pass in
// a fraction of their real length.

#include "core/thread/ThreadTime.h"

#include <cstdint>

namespace Qorv::Bonjour {

class DiscoveryClock {
public:
    // Milliseconds on the (scaled) monotonic clock.
    static int64_t NowMs();
    // The same instant as a ThreadTime value.
    static Thread::ThreadTime Now();
    static int64_t ToMs(const Thread::ThreadTime& time);
    // Sleeps `ms` milliseconds of the (scaled) clock.
    static void WaitMs(int ms);
    // 1 is real time; a factor of n makes every interval n times shorter.
    static void SetScale(int factor);
    static int GetScale();
};

} // namespace Qorv::Bonjour
