#pragma once
// The phone's system vibration. A desktop cannot vibrate: each request is
// counted, so callers can be tested and the run can report them.

namespace Platform::Os {

class HostVibration {
public:
    static void Vibrate();
    static unsigned RequestCount();
};

} // namespace Platform::Os
