/*
 * Stores each scalar in a zeroed 16-byte buffer tagged with its type, so hashing the whole buffer
 * gives equal hashes for equal values of one type. Strings are held by pointer instead. Readers
 * copy bytes out with memcpy rather than casting, which keeps reading the buffer as another type
 * well defined.
 */
#include "objects/runtime/dValue.h"

#include "objects/runtime/dString.h"

#include <cstring>

namespace dCocoa {

namespace {

template <typename T> T Read(const unsigned char* storage)
{
    T value;
    std::memcpy(&value, storage, sizeof(T));
    return value;
}

} // namespace

D_IMPLEMENT_CLASS(dValue, "dValue", dObject)

template <typename T> dValue* dValue::store(Type type, T value)
{
    dObject::init();
    m_eType = type;
    // Zeroing first matters: hash reads all 16 bytes, so bytes left over from an earlier
    // initializer would make equal values hash differently.
    std::memset(m_Value, 0, sizeof(m_Value));
    std::memcpy(m_Value, &value, sizeof(T));
    return this;
}

dValue* dValue::initWithInt(long value)
{
    // Example, where long is 64-bit: 4294967297 (2^32 + 1) is stored as 1.
    return store(kTypeInt, static_cast<int32_t>(value));
}

dValue* dValue::initWithFloat(float value)
{
    return store(kTypeFloat, value);
}

dValue* dValue::initWithDouble(double value)
{
    return store(kTypeDouble, value);
}

dValue* dValue::initWithPtr(void* value)
{
    return store(kTypePointer, value);
}

dValue* dValue::initWithBool(bool value)
{
    // True is normalised to 1, so every true bool has the same bytes and hash.
    return store(kTypeBool, static_cast<unsigned char>(value ? 1 : 0));
}

dValue* dValue::initWithString(dString* value)
{
    // Storing with the string type zeroes the buffer. The old string is released unless it is the
    // one passed in, whose reference is kept as the caller's.
    store(kTypeString, static_cast<unsigned char>(0));
    if (m_pString != nullptr && m_pString != value) {
        m_pString->release();
    }
    m_pString = value;
    return this;
}

unsigned long dValue::hash() const
{
    if (m_eType == kTypeString) {
        // Delegates to the string's hash, so equal strings in distinct objects hash alike.
        return m_pString == nullptr ? 0 : m_pString->hash();
    }
    // 0.0 and -0.0 are equal, so they must hash alike.
    if ((m_eType == kTypeFloat && floatValue() == 0.0f)
        || (m_eType == kTypeDouble && doubleValue() == 0.0)) {
        return 0;
    }
    // All other types hash the whole buffer, including the zero tail.
    return uALGO::hashFromByteSequence(reinterpret_cast<const signed char*>(m_Value), 16);
}

bool dValue::isEqual(const dObject* other) const
{
    const auto* value = dynamic_cast<const dValue*>(other);
    if (value == nullptr || value->m_eType != m_eType) {
        return false;
    }
    switch (m_eType) {
    case kTypeInt:
        return intValue() == value->intValue();
    case kTypeFloat:
        return floatValue() == value->floatValue();
    case kTypeDouble:
        return doubleValue() == value->doubleValue();
    case kTypePointer:
        return pointerValue() == value->pointerValue();
    case kTypeBool:
        // Compared by truth rather than by byte, matching boolValue.
        return (m_Value[0] != 0) == (value->m_Value[0] != 0);
    case kTypeString:
        // Equal when both hold the same pointer, including both null, or when the receiver's
        // string reports isEqual.
        return m_pString == value->m_pString
            || (m_pString != nullptr && m_pString->isEqual(value->m_pString));
    }
    // Reached only by a type tag outside the enumerators.
    return false;
}

intptr_t dValue::integerValue() const
{
    // A non-pointer value reads its first 4 bytes as int32, so a float or double yields its bit
    // pattern, not its number.
    return m_eType == kTypePointer ? reinterpret_cast<intptr_t>(pointerValue()) : intValue();
}

int32_t dValue::intValue() const
{
    return Read<int32_t>(m_Value);
}

float dValue::floatValue() const
{
    return Read<float>(m_Value);
}

double dValue::doubleValue() const
{
    return Read<double>(m_Value);
}

void* dValue::pointerValue() const
{
    return Read<void*>(m_Value);
}

void dValue::dealloc()
{
    if (m_pString != nullptr) {
        m_pString->release();
        m_pString = nullptr;
    }
    dObject::dealloc();
}

} // namespace dCocoa
