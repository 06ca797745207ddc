/*
 * Converts text between UTF-8 and char16_t or char32_t units, or copies it unchanged, in strlcpy
 * style. Reading stops at sourceLength or the first 0 unit. At most capacity - 1 units are stored,
 * followed by a NUL, and the return is the unit count the whole text needs. Decoding returns -1 on
 * a bad lead byte, a bad continuation byte or a sequence cut off by sourceLength. The converting
 * paths go through Output, which keeps counting after the destination is full.
 */
#include "files/io/TextConvert.h"

namespace Qorv::IO::Detail {

namespace {

// Collects output units up to the capacity; a character that does not fit
// whole is not started and nothing after it is written.
template <typename Char> class Output {
public:
    Output(Char* destination, size_t capacity)
        : mpDestination(destination)
        , mnCapacity(capacity)
    {
    }

    // The + 1 keeps room for the NUL. Once a character is refused, mbFull also refuses later
    // smaller ones, but every character is still counted. For example, with capacity 4, "ab"
    // followed by a 2-unit character gives 2 + 2 + 1 = 5 > 4, so 2 units are written and the count
    // is 4.
    void Put(const Char* units, size_t count)
    {
        if (mpDestination != nullptr && !mbFull && mnCount + count + 1 <= mnCapacity) {
            for (size_t i = 0; i < count; ++i) {
                mpDestination[mnCount + i] = units[i];
            }
            mnWritten = mnCount + count;
        } else {
            mbFull = true;
        }
        mnCount += count;
    }

    // The NUL goes right after the last whole character written, and also on error returns.
    long Finish(long result)
    {
        if (mpDestination != nullptr && mnCapacity != 0) {
            mpDestination[mnWritten] = 0;
        }
        return result;
    }
    long Count() const { return static_cast<long>(mnCount); }

private:
    Char* mpDestination;
    size_t mnCapacity;
    size_t mnCount = 0;
    size_t mnWritten = 0;
    bool mbFull = false;
};

// Leads 0x80 to 0xC1 are continuation bytes or can only start overlong forms, and leads above 0xF4
// would exceed U+10FFFF; both return 0.
unsigned SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xC2) {
        return 0;
    }
    if (lead < 0xE0) {
        return 2;
    }
    if (lead < 0xF0) {
        return 3;
    }
    return lead < 0xF5 ? 4 : 0;
}

// For each sequence length, the smallest value that needs it and the first value that does not fit
// it. For example, E0 80 80 decodes to 0, which is below 0x800, so it is overlong.
constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint32_t kLimit[5] = {0, 0x80, 0x800, 0x10000, 0x110000};

// Decodes UTF-8 into `output`, storing each character through `store`.
template <typename Char>
long DecodeUtf8(Output<Char>& output, const char* source, size_t sourceLength)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    size_t i = 0;
    while (i < sourceLength && bytes[i] != 0) {
        const unsigned length = SequenceLength(bytes[i]);
        // A sequence longer than the bytes left returns -1 rather than reading past sourceLength.
        if (length == 0 || length > sourceLength - i) {
            return output.Finish(-1);
        }
        // The lead's payload mask is 0xFF >> (length + 1): 0x1F for length 2, 0x0F for 3 and 0x07
        // for 4.
        uint32_t value = length == 1 ? bytes[i] : bytes[i] & (0xFFu >> (length + 1));
        for (unsigned k = 1; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF) {
                return output.Finish(-1);
            }
            value = (value << 6) | (bytes[i + k] & 0x3Fu);
        }
        if (value < kMinimum[length] || value >= kLimit[length]) {
            // Unlike the malformed cases, this returns the count decoded so far instead of -1.
            break; // overlong or out of range: ends the text
        }
        const Char unit = static_cast<Char>(value);
        output.Put(&unit, 1);
        i += length;
    }
    return output.Finish(output.Count());
}

size_t EncodeUtf8(uint32_t value, char* out)
{
    if (value < 0x80) {
        out[0] = static_cast<char>(value);
        return 1;
    }
    if (value < 0x800) {
        out[0] = static_cast<char>(0xC0 | (value >> 6));
        out[1] = static_cast<char>(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (value >> 12));
        out[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (value & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (value >> 18));
    out[1] = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (value & 0x3F));
    return 4;
}

template <typename Wide>
long EncodeText(char* destination, const Wide* source, size_t capacity, size_t sourceLength)
{
    Output<char> output(destination, capacity);
    for (size_t i = 0; i < sourceLength && source[i] != 0; ++i) {
        uint32_t value = static_cast<uint32_t>(source[i]);
        // Values from 0x200000 upward are written as U+FFFD, which takes three bytes.
        if (value >= 0x200000) {
            value = 0xFFFD;
        }
        char units[4];
        output.Put(units, EncodeUtf8(value, units));
    }
    return output.Finish(output.Count());
}

template <typename Char>
long CopyText(Char* destination, const Char* source, size_t capacity, size_t sourceLength)
{
    // The full length is measured first, so the return does not depend on the capacity.
    size_t length = 0;
    while (length < sourceLength && source[length] != 0) {
        ++length;
    }
    // A null destination or a capacity of 0 writes nothing, which makes the call measure only.
    if (destination != nullptr && capacity != 0) {
        const size_t count = length < capacity - 1 ? length : capacity - 1;
        for (size_t i = 0; i < count; ++i) {
            destination[i] = source[i];
        }
        destination[count] = 0;
    }
    return static_cast<long>(length);
}

} // namespace

// A -1 from DecodeUtf8 still leaves the destination NUL-terminated after the characters decoded so
// far.
long Strlcpy(char16_t* destination, const char* source, size_t capacity, size_t sourceLength)
{
    Output<char16_t> output(destination, capacity);
    return DecodeUtf8(output, source, sourceLength);
}

long Strlcpy(char32_t* destination, const char* source, size_t capacity, size_t sourceLength)
{
    Output<char32_t> output(destination, capacity);
    return DecodeUtf8(output, source, sourceLength);
}

long Strlcpy(char* destination, const char16_t* source, size_t capacity, size_t sourceLength)
{
    return EncodeText(destination, source, capacity, sourceLength);
}

long Strlcpy(char* destination, const char32_t* source, size_t capacity, size_t sourceLength)
{
    return EncodeText(destination, source, capacity, sourceLength);
}

long Strlcpy(char* destination, const char* source, size_t capacity, size_t sourceLength)
{
    return CopyText(destination, source, capacity, sourceLength);
}

long Strlcpy(char16_t* destination, const char16_t* source, size_t capacity, size_t sourceLength)
{
    return CopyText(destination, source, capacity, sourceLength);
}

} // namespace Qorv::IO::Detail
