#pragma once
// Static descriptor records of plug-in kinds.

#include "audio/core/AudioTypes.h"
#include "audio/core/Param.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class PlugIn;
class Mixer;
struct PlugInConfig1;

// One constructor parameter, attribute or event parameter. The default is
// authored as a double and converted to its typed form on first registration.
struct ParamDesc {
    uint8_t mDirection; // 1 when the plug-in writes the value
    uint8_t mType; // Param::Type
    uint8_t mUnit;
    uint8_t mReserved;
    double mDefault;
    double mMinimum;
    double mMaximum;
    Param mValue; // the converted default
};

struct EventDesc {
    uint32_t mParamCount;
    uint32_t mReserved;
};

struct SignalDesc {
    uint32_t mReserved;
    uint32_t mKind; // 0 output, 1 input, 2 output of the second pair, 3 its input
};

using PreProcessFunction = unsigned (*)(PlugIn*, Mixer*, bool first, unsigned frames);
// 1 when the plug-in produced signal, 0 when it has no more output.
using ProcessFunction = int (*)(PlugIn*, Mixer*, bool first);

struct PlugInModule {
    void* mpReserved;
    PreProcessFunction mpPreProcess;
    ProcessFunction mpProcess;
};

struct PlugInDescRunTime {
    const char* mpName;
    unsigned (*mpGetSize)(const PlugInConfig1*);
    bool (*mpCreateInstance)(PlugIn* memory, const Param* params);
    PlugInModule mModule;
    int8_t mChannelMap[4];
    ParamDesc* mpParamDescs;
    const EventDesc* mpEventDescs;
    const SignalDesc* mpSignalDescs;
    uint32_t mReserved[2];
    const void* mpInstanceLimit;
    ICoreAllocator* mpAllocator; // set at registration
    PlugInDescRunTime* mpRegistryLink; // set at registration
    uint32_t mId;
    uint8_t mStage;
    uint8_t mCtorParamCount;
    uint8_t mAttributeCount;
    uint8_t mEventCount;
    uint8_t mSignalCount;
    uint8_t mKindFlag0;
    uint8_t mKindFlag1;
    uint8_t mbDefaultsConverted;
    uint32_t mKindFlags;

    uint32_t ParamCount() const;
    // Index in the parameter table of event `event`'s first parameter.
    uint32_t EventParamIndex(unsigned event) const;
};

// Processing stages: the order of plug-ins inside a voice.
enum PlugInStage : uint8_t {
    kStageSource = 0,
    kStageChannel = 1,
    kStageRate = 2,
    kStagePause = 3,
    kStageEffect = 4,
    kStageSubMix = 5,
    kStageOutput = 6,
};

struct PlugInConfig1 {
    const Param* mpParams; // null: the defaults
    PlugInDescRunTime* mpDesc;
    uint8_t mChannels;
};

// Copies the default values of the kind's constructor parameters.
void InitConstructorParams(class System* system, const PlugInDescRunTime* desc, Param* out);
// Copies the defaults of one event's parameters; answers their count.
unsigned InitEventParams(
    class System* system, const PlugInDescRunTime* desc, unsigned event, Param* out);

} // namespace Qorv::Audio::Core
