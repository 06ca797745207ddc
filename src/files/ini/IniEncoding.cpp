/*
 * Guesses an INI file's encoding from at most its first kIniEncodingSampleSize bytes. A byte-order
 * mark decides first. Without one, counts of ASCII bytes, of zero bytes by even or odd offset, and
 * of UTF-8 lead bytes choose between UTF-8, UTF-16 and UTF-32 in either byte order. IniUnitSize
 * turns the chosen encoding into bytes per stored unit.
 */
#include "files/ini/IniEncoding.h"

namespace Qorv::IO {

namespace {

struct ByteCounts {
    uint32_t ascii = 0;
    uint32_t zeros = 0;
    uint32_t zerosEven = 0;
    uint32_t zerosOdd = 0;
    // Bytes 0xC2 to 0xEF, which can open a two- or three-byte UTF-8 sequence.
    uint32_t leads = 0;
};

ByteCounts CountBytes(const uint8_t* bytes, uint32_t count)
{
    ByteCounts counts;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == 0) {
            ++counts.zeros;
            // The parity of the zeros shows the byte order: ASCII in UTF-16BE puts its zeros at
            // even offsets, in UTF-16LE at odd ones.
            ++((i & 1) == 0 ? counts.zerosEven : counts.zerosOdd);
        } else if (byte < 0x80) {
            ++counts.ascii;
        } else if (byte >= 0xC2 && byte <= 0xEF) {
            ++counts.leads;
        }
    }
    return counts;
}

int DetectByMark(const uint8_t* bytes, uint32_t count)
{
    // FF FE 00 00 is the UTF-32 little-endian mark; read as a UTF-16 mark it
    // would turn every character into two units, the second one 0.
    if (count >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
        return kIniEncodingUTF32LE;
    }
    // Reads two bytes unchecked; DetectIniEncoding only calls this with count of at least 2.
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        return kIniEncodingUTF16LE;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return kIniEncodingUTF16BE;
    }
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        return kIniEncodingUTF8;
    }
    return 0;
}

} // namespace

int DetectIniEncoding(const uint8_t* bytes, uint32_t count)
{
    if (count > kIniEncodingSampleSize) {
        count = kIniEncodingSampleSize;
    }
    // Fewer than two bytes can hold neither a mark nor a pattern, so UTF-8 is chosen.
    if (bytes == nullptr || count < 2) {
        return kIniEncodingUTF8;
    }
    if (const int marked = DetectByMark(bytes, count); marked != 0) {
        return marked;
    }
    const ByteCounts counts = CountBytes(bytes, count);
    if (counts.ascii == count) {
        return kIniEncodingUTF8;
    }
    // With 128 bytes, more than 32 zeros means wide text. If both parities hold more than 16
    // zeros, the text is UTF-32, as in "A\0\0\0", whose zeros sit at offsets 1, 2 and 3. A nonzero
    // first byte then means little-endian.
    if (counts.zeros > count / 4) {
        if (counts.zerosEven > count / 8 && counts.zerosOdd > count / 8) {
            return bytes[0] != 0 ? kIniEncodingUTF32LE : kIniEncodingUTF32BE;
        }
        return counts.zerosEven > counts.zerosOdd ? kIniEncodingUTF16BE : kIniEncodingUTF16LE;
    }
    // Few lead bytes together with more than 20 zeros counts as UTF-16LE, even though zeros make
    // up a quarter of the sample or less.
    return (counts.leads < count / 4 && counts.zeros > 20) ? kIniEncodingUTF16LE : kIniEncodingUTF8;
}

uint32_t IniUnitSize(int encoding)
{
    switch (encoding) {
    case kIniEncodingUTF16LE:
    case kIniEncodingUTF16BE:
        return 2;
    case kIniEncodingUTF32LE:
    case kIniEncodingUTF32BE:
        return 4;
    default:
        return 1;
    }
}

} // namespace Qorv::IO
