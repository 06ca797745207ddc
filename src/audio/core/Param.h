#pragma once
// One parameter value of a plug-in: a double, or a 32-bit value of another
// type in the low word with a type tag in the high word. The tag is a
// signalling-NaN pattern (0x7FF7FFF0 + type code) that no real double uses.
// Pointers do not fit the 32-bit low word on a 64-bit host, so every value
// carries a second word: the pointer kinds keep their full value there (the
// low word holds its low half, the tag is unchanged).

#include <cstdint>

namespace Qorv::Audio::Core {

class Param {
public:
    enum Type : uint8_t {
        kTypeEnum = 0, // tagged as kTypeInt
        kTypeFloat = 1,
        kTypeDouble = 2,
        kTypePointer = 3,
        kTypePointer2 = 4,
        kTypeUint = 5,
        kTypeInt = 6,
        kTypeBool = 7,
    };
    static constexpr uint32_t kTagBase = 0x7FF7FFF0;

    void SetFloat(float value);
    void SetDouble(double value);
    void SetInt(int32_t value);
    void SetUint(uint32_t value);
    void SetBool(bool value);
    void SetPointer(const void* value);

    float GetFloat() const;
    double GetDouble() const;
    int32_t GetInt() const { return int32_t(GetLow()); }
    uint32_t GetUint() const { return GetLow(); }
    bool GetBool() const { return (GetLow() & 0xFF) != 0; }
    void* GetPointer() const { return mpPointer; }

    uint32_t GetLow() const { return uint32_t(mBits); }
    uint32_t GetTag() const { return uint32_t(mBits >> 32); }
    // The typed form of an authored double default.
    static Param FromDouble(Type type, double value);

    uint64_t mBits = 0;
    void* mpPointer = nullptr;

private:
    void SetTagged(Type type, uint32_t low);
};

} // namespace Qorv::Audio::Core
