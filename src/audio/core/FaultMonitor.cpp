/*
 * Keeps process-wide error and warning counters in atomics, so any thread can record a fault
 * without a lock. Clear zeroes every flag and count, and each Record call sets its flag and raises
 * its counts.
 */
#include "audio/core/FaultMonitor.h"

namespace Qorv::Audio::Core {

std::atomic<bool> FaultMonitor::sHasErrorOccured {false};
std::atomic<bool> FaultMonitor::sHasWarningOccured {false};
std::atomic<uint32_t> FaultMonitor::sErrorCount[kErrorKinds] {};
std::atomic<uint32_t> FaultMonitor::sErrorTotal {0};
std::atomic<uint32_t> FaultMonitor::sWarningCount {0};
std::atomic<uint32_t> FaultMonitor::sWarningTotal {0};

void FaultMonitor::Clear()
{
    sHasErrorOccured = false;
    sHasWarningOccured = false;
    for (auto& count : sErrorCount) {
        count = 0;
    }
    sErrorTotal = 0;
    sWarningCount = 0;
    sWarningTotal = 0;
}

void FaultMonitor::RecordError(unsigned kind)
{
    sHasErrorOccured = true;
    // A kind outside the table still sets the flag and raises the total, but adds to no per-kind
    // count.
    if (kind < kErrorKinds) {
        sErrorCount[kind]++;
    }
    sErrorTotal++;
}

void FaultMonitor::RecordWarning()
{
    sHasWarningOccured = true;
    sWarningCount++;
    sWarningTotal++;
}

} // namespace Qorv::Audio::Core
