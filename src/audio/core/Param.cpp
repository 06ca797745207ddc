/*
 * Setters encode each type into the 64-bit word, tagging everything except doubles. Getters read
 * back the low word or the full word without checking the tag.
 */
#include "audio/core/Param.h"

#include <cstring>

namespace Qorv::Audio::Core {

void Param::SetTagged(Type type, uint32_t low)
{
    mBits = (uint64_t(kTagBase + type) << 32) | low;
}

void Param::SetFloat(float value)
{
    uint32_t low;
    std::memcpy(&low, &value, 4);
    SetTagged(kTypeFloat, low);
}

void Param::SetDouble(double value)
{
    // All 64 bits are the double, with no tag. mpPointer is left unchanged.
    std::memcpy(&mBits, &value, 8);
}

void Param::SetInt(int32_t value)
{
    SetTagged(kTypeInt, uint32_t(value));
}

void Param::SetUint(uint32_t value)
{
    SetTagged(kTypeUint, value);
}

void Param::SetBool(bool value)
{
    SetTagged(kTypeBool, value ? 1 : 0);
}

void Param::SetPointer(const void* value)
{
    mpPointer = const_cast<void*>(value);
    // The full pointer goes to mpPointer; the tagged word keeps only its low 32 bits.
    SetTagged(kTypePointer, uint32_t(reinterpret_cast<uintptr_t>(value)));
}

float Param::GetFloat() const
{
    uint32_t low = GetLow();
    float value;
    std::memcpy(&value, &low, 4);
    return value;
}

double Param::GetDouble() const
{
    double value;
    std::memcpy(&value, &mBits, 8);
    return value;
}

Param Param::FromDouble(Type type, double value)
{
    Param p;
    switch (type) {
    case kTypeFloat:
        p.SetFloat(float(value));
        break;
    case kTypeDouble:
        p.SetDouble(value);
        break;
    case kTypePointer:
    case kTypePointer2:
        // Pointer kinds cannot be authored as doubles, so they get a tagged zero.
        p.SetTagged(type, 0);
        break;
    case kTypeUint:
        p.SetUint(uint32_t(value));
        break;
    case kTypeBool:
        // Any non-zero value, including NaN, becomes true.
        p.SetBool(value != 0.0);
        break;
    case kTypeEnum:
    case kTypeInt:
    default:
        // Enum and unknown types are stored as truncated int32 values with the int tag.
        p.SetInt(int32_t(value));
        break;
    }
    return p;
}

} // namespace Qorv::Audio::Core
