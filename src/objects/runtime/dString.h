#pragma once
// String object. Text is held as 16-bit units ending with one unit 0; every
// conversion in and out is byte for byte: a byte becomes one unit (sign
// extended, so 0x80..0xFF become 0xFF80..0xFFFF) and a unit gives back its
// low byte. UTF-8 text therefore passes through unchanged. In 8-bit
// conversions a unit whose low byte is 0 ends the text.

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

#include <string>

namespace dCocoa {

class dString : public dObject {
    D_DECLARE_CLASS(dString, dObject)

public:
    // The count that copies units through their terminating 0.
    static constexpr unsigned long kThroughTerminator = static_cast<unsigned long>(-1);

    // Autoreleased strings. The format is 8-bit text: %@ (a dString), %d,
    // %i, %lu, %f (as a float), %s (a digit 1-8 before the s limits it),
    // %%; any other directive is dropped with its percent sign.
    static dString* stringWithFormat(const char* format, ...);
    // Null for null text.
    static dString* stringWithUTF8String(const char* text);
    static dString* stringWithCharacters(const char16_t* units, unsigned long count);
    // The one shared string for a literal (compared by content), kept until
    // shutdown_dString; retain and release do nothing on it. The literal is
    // kept by pointer and must live as long.
    static dString* _intern(const char16_t* literal, unsigned long count);

    // Over the units before the first unit 0, so equal strings hash alike.
    unsigned long hash() const override;
    // Unit by unit up to the first unit 0; false for an object of another class.
    bool isEqual(const dObject* other) const override;

    // `count` units (kThroughTerminator: through the literal's 0) plus a 0.
    virtual dString* initWithCharacters(const char16_t* units, unsigned long count);
    virtual dString* initWithString(const dString* other);
    // Widens each byte; null text gives the empty string.
    virtual dString* initWithCString(const char* text);
    virtual dString* initWithFormat(const dString* format, ...);
    // A new string with the same units, owned by the caller.
    virtual dString* copy() const;
    virtual bool isEqualToString(const dString* other) const;
    // Copies up to `max` units, the terminator included when it fits.
    virtual void getCharacters(char16_t* out, int max) const;
    // The difference of the first differing units, 0 when equal.
    virtual long compare(const dString* other) const;
    // -1, 0 or 1, comparing the 8-bit texts lower-cased byte by byte.
    virtual long caseInsensitiveCompare(const dString* other) const;
    // Autoreleased path parts ("a/bc/" -> "bc"; "a/b" -> "a", "/abc" -> "/").
    virtual dString* lastPathComponent() const;
    virtual dString* stringByDeletingLastPathComponent() const;
    // Narrows into `out`, writing at most `limit` bytes, always terminated
    // when limit > 0 (callers pass length() + 1 for the whole text).
    virtual void getCString(char* out, unsigned long limit) const;
    // As above for encoding 0; false for any other encoding.
    virtual bool getCString(char* out, unsigned long limit, unsigned encoding) const;
    // Autoreleased concatenation.
    virtual dString* stringByAppendingString(const dString* other) const;
    // The string itself: case mapping is not done.
    virtual dString* lowercaseString() const { return const_cast<dString*>(this); }
    virtual dString* uppercaseString() const { return const_cast<dString*>(this); }

    // Units before the terminator.
    unsigned long length() const;
    // The units (not 8-bit text), or null for a string without characters.
    const char16_t* cString() const;
    // 8-bit text valid until the current pool drains; null for a string
    // without characters or an encoding other than 0 and 3.
    const char* cStringUsingEncoding(unsigned encoding) const;

protected:
    dString() = default;
    void dealloc() override;

private:
    friend std::string _TOSTL(const dString* string);
    void setUnits(const char16_t* units, unsigned long count);
    // Units before the first unit 0.
    unsigned long visibleLength() const;
    char16_t unitAt(unsigned long index) const;

    CArrayT<char16_t>* m_pCharacters = nullptr;
};

// The narrowed text as a standard string ("" for null).
std::string _TOSTL(const dString* string);

// Frees the intern table and every interned string.
void shutdown_dString();

// Widening of one byte to a unit.
inline char16_t _dWiden(char byte)
{
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
}

} // namespace dCocoa
