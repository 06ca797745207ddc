#pragma once
// Helpers for the static parameter tables of the plug-in kinds.

#include "audio/core/PlugInDesc.h"

#include <cfloat>

namespace Qorv::Audio::Core {

// An input parameter (the plug-in reads it).
constexpr ParamDesc InParam(
    Param::Type type, double value, double minimum = -DBL_MAX, double maximum = DBL_MAX)
{
    return ParamDesc {0, uint8_t(type), 0, 0, value, minimum, maximum, {}};
}

// A parameter the plug-in writes (event results, maintained attributes).
constexpr ParamDesc OutParam(
    Param::Type type, double value, double minimum = -DBL_MAX, double maximum = DBL_MAX)
{
    return ParamDesc {1, uint8_t(type), 0, 0, value, minimum, maximum, {}};
}

// A descriptor with the fields every kind fills.
constexpr PlugInDescRunTime KindDesc(const char* name, uint32_t id, uint8_t stage,
    unsigned (*getSize)(const PlugInConfig1*), bool (*create)(PlugIn*, const Param*),
    PreProcessFunction pre, ProcessFunction process, ParamDesc* params, uint8_t ctorParams,
    uint8_t attributes, const EventDesc* events = nullptr, uint8_t eventCount = 0,
    const SignalDesc* signals = nullptr, uint8_t signalCount = 0)
{
    PlugInDescRunTime d {};
    d.mpName = name;
    d.mpGetSize = getSize;
    d.mpCreateInstance = create;
    d.mModule = {nullptr, pre, process};
    d.mpParamDescs = params;
    d.mpEventDescs = events;
    d.mpSignalDescs = signals;
    d.mId = id;
    d.mStage = stage;
    d.mCtorParamCount = ctorParams;
    d.mAttributeCount = attributes;
    d.mEventCount = eventCount;
    d.mSignalCount = signalCount;
    return d;
}

// The kind's instance size, for kinds of a fixed size.
template <class T> unsigned FixedSize(const PlugInConfig1*)
{
    return sizeof(T);
}

} // namespace Qorv::Audio::Core
