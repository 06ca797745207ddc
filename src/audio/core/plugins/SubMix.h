#pragma once
// First plug-in of a submix voice: owns the mix buffer that sends add into,
// and hands its sum on as the voice's signal each frame.

#include "audio/core/PlugIn.h"

namespace Qorv::Audio::Core {

class SubMix : public PlugIn {
public:
    static constexpr unsigned kNameLength = 64;

    SubMix(const PlugInSetup& setup, const char* name);

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static bool CreateInstance(PlugIn* memory, const Param* params);
    static unsigned CreateInstanceHandler(struct Command* record);
    static int Process(PlugIn* self, Mixer* mixer, bool first);
    void ReleaseEvent() override;
    // The first listed submix of that name, or null.
    static SubMix* Find(const char* name);

    char mName[kNameLength] = {};
    Signal mSignals[1];
    bool mbListed = false;
    SubMix* mpListNext = nullptr;

    // Submixes by name, newest first.
    static SubMix* sSubMixList;
    static SubMix* spSubMixNextNode;
};

} // namespace Qorv::Audio::Core
