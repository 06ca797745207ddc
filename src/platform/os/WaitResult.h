#pragma once
// Outcome of a blocking call on one of the host's synchronisation objects.

namespace Platform::Os {

enum class WaitResult {
    kOk, // acquired or signalled
    kBusy, // a try found the object taken
    kTimedOut, // the absolute deadline passed
    kInterrupted, // a signal handler interrupted the wait; the caller may retry
    kError, // any other failure (object not created, invalid argument...)
};

} // namespace Platform::Os
