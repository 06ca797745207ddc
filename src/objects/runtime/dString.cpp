/*
 * Builds string objects from 16-bit units, 8-bit text or other strings. Every initialiser ends in
 * setUnits, which replaces m_pCharacters with a new array holding the units and a closing 0. The
 * readers go through length and unitAt, which gives 0 past the end, so compare loops stop at the
 * shorter string. 8-bit output goes through _TOSTL, which keeps each unit's low byte.
 */
#include "objects/runtime/dString.h"

#include "objects/runtime/dStringDataHolder.h"

#include <algorithm>
#include <cctype>

namespace dCocoa {

D_IMPLEMENT_CLASS(dString, "dString", dObject)

dString* dString::stringWithUTF8String(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    dString* string = _alloc_impl();
    // The caller gets an autoreleased string and does not own it.
    return string == nullptr ? nullptr : string->initWithCString(text)->autorelease();
}

dString* dString::stringWithCharacters(const char16_t* units, unsigned long count)
{
    dString* string = _alloc_impl();
    return string == nullptr ? nullptr : string->initWithCharacters(units, count)->autorelease();
}

unsigned long dString::hash() const
{
    // Hashing "A" (unit 0x0041): 0*257 + 0x41 = 65, then 65*257 + 0 = 16705. Bytes 0x80..0xFF
    // enter as negative values and wrap modulo 2^32.
    const unsigned long n = visibleLength();
    uint32_t hash = 0;
    for (unsigned long i = 0; i < n; ++i) {
        const char16_t unit = unitAt(i);
        // The bytes of each unit in little-endian memory order.
        hash = hash * 257u + static_cast<uint32_t>(static_cast<signed char>(unit & 0xFF));
        hash = hash * 257u + static_cast<uint32_t>(static_cast<signed char>(unit >> 8));
    }
    return hash;
}

bool dString::isEqual(const dObject* other) const
{
    if (other == this) {
        return true;
    }
    // dynamic_cast yields null for an object of another class, and isEqualToString returns false
    // for null.
    return isEqualToString(dynamic_cast<const dString*>(other));
}

dString* dString::initWithCharacters(const char16_t* units, unsigned long count)
{
    dObject::init();
    // Counts units up to the first 0; null units count as 0 and give the empty string.
    if (count == kThroughTerminator) {
        count = 0;
        while (units != nullptr && units[count] != 0) {
            ++count;
        }
    }
    setUnits(units, units == nullptr ? 0 : count);
    return this;
}

dString* dString::initWithString(const dString* other)
{
    return initWithCharacters(
        other == nullptr ? nullptr : other->cString(), other == nullptr ? 0 : other->length());
}

dString* dString::initWithCString(const char* text)
{
    dObject::init();
    const unsigned long n = text == nullptr ? 0 : std::char_traits<char>::length(text);
    std::u16string units(n, u'\0');
    // Each byte is widened with sign extension, so the text comes back from _TOSTL byte for byte.
    std::transform(text, text + n, units.begin(), _dWiden);
    setUnits(units.data(), n);
    return this;
}

dString* dString::copy() const
{
    dString* string = _alloc_impl();
    return string == nullptr ? nullptr : string->initWithString(this);
}

bool dString::isEqualToString(const dString* other) const
{
    if (other == nullptr) {
        return false;
    }
    // Ends because unitAt gives 0 past the end: for "ab" against "abc", index 2 compares 0 with
    // 'c' and returns false.
    for (unsigned long i = 0;; ++i) {
        const char16_t a = unitAt(i);
        if (a != other->unitAt(i)) {
            return false;
        }
        if (a == 0) {
            return true;
        }
    }
}

void dString::getCharacters(char16_t* out, int max) const
{
    // The count includes the closing 0, so max must be at least length() + 1 for the terminator to
    // be copied; no 0 is written otherwise.
    const long units = m_pCharacters == nullptr ? 0 : m_pCharacters->count();
    for (long i = 0; i < std::min<long>(max, units); ++i) {
        out[i] = m_pCharacters->itemAtIndex(i);
    }
}

long dString::compare(const dString* other) const
{
    for (unsigned long i = 0;; ++i) {
        const char16_t a = unitAt(i);
        const char16_t b = other == nullptr ? 0 : other->unitAt(i);
        if (a != b) {
            // "ab" against "ac" gives 'b' - 'c' = -1; a null other compares as the empty string.
            return static_cast<long>(a) - static_cast<long>(b);
        }
        if (a == 0) {
            return 0;
        }
    }
}

long dString::caseInsensitiveCompare(const dString* other) const
{
    const std::string a = _TOSTL(this);
    const std::string b = _TOSTL(other);
    for (size_t i = 0;; ++i) {
        // A position past the end reads as 0, so a shorter string that is a prefix compares lower.
        const int ca = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : 0;
        const int cb = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : 0;
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            return 0;
        }
    }
}

void dString::getCString(char* out, unsigned long limit) const
{
    if (out == nullptr || limit == 0) {
        return;
    }
    const std::string text = _TOSTL(this);
    // For "hello" with limit 4, n is 3 and out becomes "hel" followed by 0.
    const size_t n = std::min<size_t>(text.size(), limit - 1);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
}

bool dString::getCString(char* out, unsigned long limit, unsigned encoding) const
{
    // Any encoding other than 0 is logged and nothing is written.
    if (!__TheConsoleAssert(encoding == 0, "getCString: unsupported encoding")) {
        return false;
    }
    getCString(out, limit);
    return true;
}

dString* dString::stringByAppendingString(const dString* other) const
{
    return stringWithFormat("%@%@", this, other);
}

unsigned long dString::length() const
{
    // The array always ends with one 0 unit, which is not counted.
    return m_pCharacters == nullptr ? 0 : m_pCharacters->count() - 1;
}

const char16_t* dString::cString() const
{
    return m_pCharacters == nullptr ? nullptr : &m_pCharacters->itemAtIndex(0);
}

const char* dString::cStringUsingEncoding(unsigned encoding) const
{
    if ((encoding != 0 && encoding != 3) || m_pCharacters == nullptr) {
        return nullptr;
    }
    const std::string text = _TOSTL(this);
    // Two bytes per unit plus one for the terminator, more than the narrowed text ever needs.
    auto* buffer = new char[2 * (length() + 1)];
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    dStringDataHolder* holder = dStringDataHolder::_alloc_impl();
    if (holder == nullptr) {
        delete[] buffer;
        return nullptr;
    }
    // The holder owns the buffer; draining the current pool frees it together with the holder.
    holder->initWithBuffer(buffer)->autorelease();
    return buffer;
}

void dString::dealloc()
{
    delete m_pCharacters;
    m_pCharacters = nullptr;
    dObject::dealloc();
}

void dString::setUnits(const char16_t* units, unsigned long count)
{
    auto* characters = new CArrayT<char16_t>();
    // Room for count units and the closing 0.
    characters->setCapacity(static_cast<long>(count) + 1, -1);
    if (count > 0) {
        characters->setObjectsToRange(units, {0, static_cast<int32_t>(count)}, true);
    }
    characters->addItem(u'\0');
    // The new array is built before the old one is deleted, so units may point into the old array.
    delete m_pCharacters;
    m_pCharacters = characters;
}

unsigned long dString::visibleLength() const
{
    const unsigned long n = length();
    for (unsigned long i = 0; i < n; ++i) {
        // An embedded 0 unit ends the visible text, so hash and isEqual agree on strings that
        // differ only after it.
        if (m_pCharacters->itemAtIndex(static_cast<long>(i)) == 0) {
            return i;
        }
    }
    return n;
}

char16_t dString::unitAt(unsigned long index) const
{
    // Out-of-range reads give 0 instead of touching the array.
    return index < length() ? m_pCharacters->itemAtIndex(static_cast<long>(index)) : u'\0';
}

std::string _TOSTL(const dString* string)
{
    std::string text;
    const unsigned long n = string == nullptr ? 0 : string->length();
    for (unsigned long i = 0; i < n; ++i) {
        // A unit whose low byte is 0 ends the 8-bit text.
        const char byte = static_cast<char>(string->unitAt(i) & 0xFF);
        if (byte == 0) {
            break;
        }
        text.push_back(byte);
    }
    return text;
}

} // namespace dCocoa
