#pragma once
// The plug-in kinds known to a system, found by four-character code.

#include "audio/core/PlugInDesc.h"

namespace Qorv::Audio::Core {

class PlugInRegistry {
public:
    // Registers the kind unless one with its code is there (answers that one).
    PlugInDescRunTime* RegisterPlugInRunTime(PlugInDescRunTime* desc, ICoreAllocator* allocator);
    // The most recently registered kind with the code, or null.
    PlugInDescRunTime* GetPlugInHandle(uint32_t code) const;
    static void OptimizeDefaultValues(PlugInDescRunTime* desc);
    // Dac, Gain, HighPassIir2, LowPassIir2, Pan2D1, Rechannel, Resample,
    // SamplePlayer, Send, SndPlayer1, SubMix.
    void RegisterStandardRunTimePlugIns();
    // Forgets every kind (clearing their registry links).
    void Clear();

    PlugInDescRunTime* mpHead = nullptr;
    PlugInDescRunTime* mpTail = nullptr;
    uint32_t mCount = 0;
};

} // namespace Qorv::Audio::Core
