/*
 * Reads fixed-size integers and text lines from an IStream. Each value read pulls its exact byte
 * count, builds the value in native little-endian order, and swaps it when another order is asked
 * for. ReadLine reads one byte at a time and uses GetPosition and SetPosition to push back a lone
 * CR's follower and to rewind when it only measures.
 */
#include "files/io/StreamReaders.h"

#include <bit>
#include <cstddef>

namespace Qorv::IO {

// Bytes are assembled low-first and returned untouched for kEndianLittle, so this holds only on a
// little-endian processor.
static_assert(std::endian::native == std::endian::little,
    "kEndianLittle is taken as the processor's own order");

namespace {

uint16_t Swap16(uint16_t value, Endian endian)
{
    // Any Endian other than kEndianLittle swaps; for example, 0x1234 becomes 0x3412.
    return endian == kEndianLittle ? value : static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t Swap32(uint32_t value, Endian endian)
{
    if (endian == kEndianLittle) {
        return value;
    }
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Assembly goes through a uint32_t, so T may be at most 4 bytes. For example, bytes 34 12 give
// 0x1234.
template <typename T> bool ReadExactly(IStream* stream, T& value)
{
    unsigned char bytes[sizeof(T)];
    if (stream == nullptr || stream->Read(bytes, sizeof(T)) != sizeof(T)) {
        return false;
    }
    // Assemble in the processor's own (little-endian) order.
    uint32_t assembled = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        assembled |= uint32_t(bytes[i]) << (8 * i);
    }
    value = static_cast<T>(assembled);
    return true;
}

// There is no null check; each caller has already rejected a null stream.
bool ReadByte(IStream* stream, char& byte)
{
    return stream->Read(&byte, 1) == 1;
}

} // namespace

bool ReadUint16(IStream* stream, uint16_t& value, Endian endian)
{
    uint16_t raw = 0;
    if (!ReadExactly(stream, raw)) {
        return false;
    }
    value = Swap16(raw, endian);
    return true;
}

bool ReadInt16(IStream* stream, int16_t& value, Endian endian)
{
    uint16_t raw = 0;
    if (!ReadUint16(stream, raw, endian)) {
        return false;
    }
    value = static_cast<int16_t>(raw);
    return true;
}

bool ReadUint32(IStream* stream, uint32_t& value, Endian endian)
{
    uint32_t raw = 0;
    if (!ReadExactly(stream, raw)) {
        return false;
    }
    value = Swap32(raw, endian);
    return true;
}

bool ReadUint16(IStream* stream, uint16_t* values, uint32_t count, Endian endian)
{
    if (count == 0) {
        return true;
    }
    // Above 0x7FFFFFFF, count * 2 would wrap in 32 bits; for example, 0x80000000 * 2 is 0.
    if (stream == nullptr || values == nullptr || count > 0x7FFFFFFFu) {
        return false;
    }
    const uint32_t bytes = count * 2;
    // Raw bytes land straight in the array and are then swapped in place.
    if (stream->Read(values, bytes) != bytes) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        values[i] = Swap16(values[i], endian);
    }
    return true;
}

uint32_t ReadLine(IStream* stream, char* buffer, uint32_t capacity)
{
    if (stream == nullptr) {
        return kReadLineEnd;
    }
    // With no buffer, the position is saved so it can be restored after measuring.
    const int32_t start = buffer == nullptr ? stream->GetPosition(kPositionBegin) : 0;
    char byte = 0;
    if (!ReadByte(stream, byte)) {
        return kReadLineEnd;
    }
    uint32_t length = 0;
    while (byte != '\n' && byte != '\r') {
        // length keeps counting past the capacity, so the result is the whole line's length.
        if (buffer != nullptr && length + 1 < capacity) {
            buffer[length] = byte;
        }
        ++length;
        if (!ReadByte(stream, byte)) {
            break;
        }
    }
    char next = 0;
    // CR LF is consumed as one ending. After a lone CR the extra byte is stepped back over, and a
    // CR at the end of the stream reads nothing more.
    if (byte == '\r' && ReadByte(stream, next) && next != '\n') {
        stream->SetPosition(-1, kPositionCurrent);
    }
    if (buffer == nullptr) {
        stream->SetPosition(start, kPositionBegin);
    } else if (capacity != 0) {
        // For example, capacity 4 and the line "hello" store "hel" with the NUL at index 3, and 5
        // is returned.
        buffer[length + 1 < capacity ? length : capacity - 1] = 0;
    }
    return length;
}

} // namespace Qorv::IO
