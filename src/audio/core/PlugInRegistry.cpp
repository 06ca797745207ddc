/*
 * Keeps registered kinds in a singly linked list threaded through their descriptors. It converts
 * each kind's authored double defaults into typed Params once, and copies those defaults out for
 * constructors and events.
 */
#include "audio/core/PlugInRegistry.h"

#include "audio/core/StandardPlugIns.h"

namespace Qorv::Audio::Core {

uint32_t PlugInDescRunTime::ParamCount() const
{
    // The table holds the constructor parameters, then the attributes, then each event's
    // parameters in event order.
    uint32_t count = mCtorParamCount + mAttributeCount;
    for (unsigned e = 0; e < mEventCount; ++e) {
        count += mpEventDescs[e].mParamCount;
    }
    return count;
}

uint32_t PlugInDescRunTime::EventParamIndex(unsigned event) const
{
    // With 1 constructor parameter, 2 attributes and events of 3 and 2 parameters, event 1 starts
    // at 1 + 2 + 3 = 6.
    uint32_t index = mCtorParamCount + mAttributeCount;
    for (unsigned e = 0; e < event && e < mEventCount; ++e) {
        index += mpEventDescs[e].mParamCount;
    }
    return index;
}

void PlugInRegistry::OptimizeDefaultValues(PlugInDescRunTime* desc)
{
    // The flag makes conversion happen once per descriptor, however many callers ask.
    if (desc->mbDefaultsConverted) {
        return;
    }
    uint32_t count = desc->ParamCount();
    for (uint32_t i = 0; i < count; ++i) {
        ParamDesc& p = desc->mpParamDescs[i];
        p.mValue = Param::FromDouble(Param::Type(p.mType), p.mDefault);
    }
    desc->mbDefaultsConverted = 1;
}

PlugInDescRunTime* PlugInRegistry::RegisterPlugInRunTime(
    PlugInDescRunTime* desc, ICoreAllocator* allocator)
{
    // A duplicate code returns the existing descriptor, and the new one is neither converted nor
    // linked.
    if (PlugInDescRunTime* existing = GetPlugInHandle(desc->mId)) {
        return existing;
    }
    OptimizeDefaultValues(desc);
    // New kinds go to the head, so the tail only changes for the first kind.
    desc->mpRegistryLink = mpHead;
    mpHead = desc;
    if (!mpTail) {
        mpTail = desc;
    }
    mCount++;
    desc->mpAllocator = allocator;
    return desc;
}

PlugInDescRunTime* PlugInRegistry::GetPlugInHandle(uint32_t code) const
{
    for (PlugInDescRunTime* desc = mpHead; desc; desc = desc->mpRegistryLink) {
        if (desc->mId == code) {
            return desc;
        }
    }
    return nullptr;
}

void PlugInRegistry::RegisterStandardRunTimePlugIns()
{
    for (PlugInDescRunTime* desc : StandardRunTimePlugIns()) {
        RegisterPlugInRunTime(desc, nullptr);
    }
}

void PlugInRegistry::Clear()
{
    while (PlugInDescRunTime* desc = mpHead) {
        // Descriptors are only unlinked, not freed.
        mpHead = desc->mpRegistryLink;
        desc->mpRegistryLink = nullptr;
    }
    mpTail = nullptr;
    mCount = 0;
}

void InitConstructorParams(System*, const PlugInDescRunTime* desc, Param* out)
{
    PlugInRegistry::OptimizeDefaultValues(const_cast<PlugInDescRunTime*>(desc));
    for (unsigned i = 0; i < desc->mCtorParamCount; ++i) {
        out[i] = desc->mpParamDescs[i].mValue;
    }
}

unsigned InitEventParams(System*, const PlugInDescRunTime* desc, unsigned event, Param* out)
{
    // An out-of-range event writes nothing and answers 0.
    if (event >= desc->mEventCount) {
        return 0;
    }
    PlugInRegistry::OptimizeDefaultValues(const_cast<PlugInDescRunTime*>(desc));
    // The event's parameters start after the constructor parameters, attributes and earlier
    // events' parameters.
    uint32_t first = desc->EventParamIndex(event);
    unsigned count = desc->mpEventDescs[event].mParamCount;
    for (unsigned i = 0; i < count; ++i) {
        out[i] = desc->mpParamDescs[first + i].mValue;
    }
    return count;
}

} // namespace Qorv::Audio::Core
