#pragma once
// Process-wide fault statistics of the audio engine, cleared when a system
// is created. Errors: overflow command buffers, dropped commands, voices
// that could not be made, decoder factory failures; warnings: the first
// command buffer filled beyond 90 %, refused sample-player requests.

#include <atomic>
#include <cstdint>

namespace Qorv::Audio::Core {

class FaultMonitor {
public:
    enum ErrorKind : unsigned {
        kErrorCommandOverflow = 0,
        kErrorCommandDropped = 1,
        kErrorVoiceCreate = 2,
        kErrorPlayback = 3,
        kErrorDecoderFactory = 6,
        kErrorKinds = 8,
    };

    static void Clear();
    static void RecordError(unsigned kind);
    static void RecordWarning();

    static std::atomic<bool> sHasErrorOccured;
    static std::atomic<bool> sHasWarningOccured;
    static std::atomic<uint32_t> sErrorCount[kErrorKinds];
    static std::atomic<uint32_t> sErrorTotal;
    static std::atomic<uint32_t> sWarningCount;
    static std::atomic<uint32_t> sWarningTotal;
};

} // namespace Qorv::Audio::Core
