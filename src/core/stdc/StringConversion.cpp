/*
 * Implements the Strlcpy overloads between UTF-8, 16-bit and 32-bit text by routing each pair of
 * types to one of three templates. FromUtf8 decodes bytes with DecodeUtf8, ToUtf8 encodes units
 * with EncodeUtf8, and CopyUnits casts unit by unit. All three push output through a Writer, which
 * stores whole characters while they fit, keeps counting after the first one that does not, and
 * writes the NUL in Finish. The returned count is the size the whole conversion needs, so a call
 * with a null dest can size the buffer for a second call.
 */
#include "core/stdc/StringConversion.h"

#include "core/stdc/CharTables.h"

#include <cstdint>

namespace Qorv::StdC {
namespace {

// Decoding by sequence length 1 to 4: the accumulated value v = v * 64 + byte
// minus the offset, valid when within [minimum, limit).
constexpr uint32_t kUtf8Offset[5] = {0, 0, 0x3080, 0xE2080, 0x3C82080};
// Example: bytes C3 A9 give v = 0xC3 * 64 + 0xA9 = 0x3169; minus the offset 0x3080 that is 0xE9,
// which lies in [0x80, 0x800) and is accepted.
constexpr uint32_t kUtf8Minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint32_t kUtf8Limit[5] = {0, 0x80, 0x800, 0x10000, 0x110000};

// Collects destination units; once a character does not fit, nothing more is
// written but the count keeps growing.
template <class Unit> struct Writer {
    Unit* dest;
    size_t capacity;
    size_t count = 0; // units the whole conversion needs
    size_t written = 0; // units stored
    bool full = false;

    void Put(const Unit* units, size_t n)
    {
        // The strict less-than keeps one slot for the NUL: with capacity 4, three units fit. Once
        // full is set, later and smaller characters are not stored either, so the output never
        // skips a character.
        if (!full && dest && written + n < capacity) {
            for (size_t i = 0; i < n; ++i)
                dest[written + i] = units[i];
            written += n;
        } else {
            full = true;
        }
        count += n;
    }
    int Finish()
    {
        if (dest && capacity > 0)
            dest[written] = 0;
        return int(count);
    }
};

// Decodes one UTF-8 character at source[i]. Returns the sequence length, 0 for
// an overlong or out-of-range value, or -1 for malformed input.
int DecodeUtf8(const unsigned char* source, size_t i, size_t sourceLength, uint32_t& value)
{
    int length = utf8lengthTable[source[i]];
    // A length of 0 marks a byte the table does not accept as a lead byte. The subtraction cannot
    // wrap because FromUtf8 keeps i below sourceLength.
    if (length == 0 || sourceLength - i < size_t(length))
        return -1;
    uint32_t v = source[i];
    for (int k = 1; k < length; ++k) {
        unsigned char byte = source[i + k];
        if (byte < 0x80 || byte > 0xBF)
            return -1;
        v = v * 64 + byte;
    }
    v -= kUtf8Offset[length];
    if (v < kUtf8Minimum[length] || v >= kUtf8Limit[length])
        return 0;
    value = v;
    return length;
}

template <class Unit>
int FromUtf8(Unit* dest, const char* source, size_t capacity, size_t sourceLength)
{
    Writer<Unit> out {dest, capacity};
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    for (size_t i = 0; i < sourceLength && bytes[i];) {
        uint32_t value = 0;
        int length = DecodeUtf8(bytes, i, sourceLength, value);
        if (length < 0) {
            // The output written so far is still terminated before the error is returned.
            out.Finish();
            return -1;
        }
        // An overlong or out-of-range value ends the text without an error, returning the count up
        // to this character.
        if (length == 0)
            break;
        // For char16_t, a value above 0xFFFF keeps only its low 16 bits.
        Unit unit = Unit(value);
        out.Put(&unit, 1);
        i += size_t(length);
    }
    return out.Finish();
}

// Encodes a code value as UTF-8 (one to four bytes); returns the length.
int EncodeUtf8(uint32_t value, char* bytes)
{
    if (value < 0x80) {
        bytes[0] = char(value);
        return 1;
    }
    if (value < 0x800) {
        bytes[0] = char(0xC0 | (value >> 6));
        bytes[1] = char(0x80 | (value & 0x3F));
        return 2;
    }
    // Values from 0x10000 to 0x1FFFFF take the four-byte form below. Larger ones become 0xFFFD,
    // which then takes the three-byte form.
    if (value >= 0x200000)
        value = 0xFFFD;
    if (value < 0x10000) {
        bytes[0] = char(0xE0 | (value >> 12));
        bytes[1] = char(0x80 | ((value >> 6) & 0x3F));
        bytes[2] = char(0x80 | (value & 0x3F));
        return 3;
    }
    bytes[0] = char(0xF0 | (value >> 18));
    bytes[1] = char(0x80 | ((value >> 12) & 0x3F));
    bytes[2] = char(0x80 | ((value >> 6) & 0x3F));
    bytes[3] = char(0x80 | (value & 0x3F));
    return 4;
}

template <class Source>
int ToUtf8(char* dest, const Source* source, size_t capacity, size_t sourceLength)
{
    Writer<char> out {dest, capacity};
    for (size_t i = 0; i < sourceLength && source[i]; ++i) {
        char bytes[4];
        // All bytes of a character go to Put in one call, so a character is written whole or not
        // at all.
        out.Put(bytes, size_t(EncodeUtf8(uint32_t(source[i]), bytes)));
    }
    return out.Finish();
}

template <class Unit, class Source>
int CopyUnits(Unit* dest, const Source* source, size_t capacity, size_t sourceLength)
{
    Writer<Unit> out {dest, capacity};
    for (size_t i = 0; i < sourceLength && source[i]; ++i) {
        Unit unit = Unit(source[i]);
        out.Put(&unit, 1);
    }
    return out.Finish();
}

} // namespace

int Strlcpy(char16_t* dest, const char* source, size_t capacity, size_t sourceLength)
{
    return FromUtf8(dest, source, capacity, sourceLength);
}

int Strlcpy(char32_t* dest, const char* source, size_t capacity, size_t sourceLength)
{
    return FromUtf8(dest, source, capacity, sourceLength);
}

int Strlcpy(char* dest, const char16_t* source, size_t capacity, size_t sourceLength)
{
    return ToUtf8(dest, source, capacity, sourceLength);
}

int Strlcpy(char* dest, const char32_t* source, size_t capacity, size_t sourceLength)
{
    return ToUtf8(dest, source, capacity, sourceLength);
}

int Strlcpy(char16_t* dest, const char32_t* source, size_t capacity, size_t sourceLength)
{
    return CopyUnits(dest, source, capacity, sourceLength);
}

int Strlcpy(char32_t* dest, const char16_t* source, size_t capacity, size_t sourceLength)
{
    return CopyUnits(dest, source, capacity, sourceLength);
}

size_t StrlenUTF8Encoded(const char16_t* text)
{
    size_t length = 0;
    for (; *text; ++text)
        length += *text < 0x80 ? 1 : (*text < 0x800 ? 2 : 3);
    return length;
}

} // namespace Qorv::StdC
