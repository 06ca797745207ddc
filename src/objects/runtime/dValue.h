#pragma once
// A tagged scalar in an object, so plain values can be dictionary keys and
// invocation arguments. Ints and floats use the first 4 bytes of the value
// storage, doubles 8, pointers their native size, bools the first byte; the
// rest stays zero.

#include "objects/runtime/dClass.h"

namespace dCocoa {

class dString;

class dValue : public dObject {
    D_DECLARE_CLASS(dValue, dObject)

public:
    enum Type : int32_t {
        kTypeInt = 0,
        kTypeFloat = 1,
        kTypeDouble = 2,
        kTypePointer = 3,
        kTypeBool = 4,
        kTypeString = 5,
    };

    unsigned long hash() const override;
    // Same type and same value (floats and doubles by ==, bools by truth,
    // strings by isEqual).
    bool isEqual(const dObject* other) const override;

    // Keeps the low 32 bits.
    virtual dValue* initWithInt(long value);
    virtual dValue* initWithFloat(float value);
    virtual dValue* initWithDouble(double value);
    virtual dValue* initWithPtr(void* value);
    virtual dValue* initWithBool(bool value);
    // Takes over the caller's reference of `value`.
    virtual dValue* initWithString(dString* value);
    // A pointer-sized value: the pointer itself, else the first 4 bytes as a
    // signed integer.
    virtual intptr_t integerValue() const;

    int32_t intValue() const;
    bool boolValue() const { return intValue() != 0; }
    float floatValue() const;
    double doubleValue() const;
    void* pointerValue() const;
    dString* stringValue() const { return m_pString; }
    Type type() const { return m_eType; }

protected:
    dValue() = default;
    void dealloc() override;

private:
    template <typename T> dValue* store(Type type, T value);

    Type m_eType = kTypeInt;
    dString* m_pString = nullptr;
    alignas(8) unsigned char m_Value[16] = {};
};

} // namespace dCocoa
