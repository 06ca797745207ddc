/*
 * Buffers bytes from a stream and decodes them into code points in UTF-8 or UTF-16, through a
 * member-function pointer chosen by SetEncoding. Decoders answer either a code point or a negative
 * marker (kEnd, kReadFailed, kTruncated, kInvalid). ReadCharSlow folds CR and CRLF into one LF and
 * passes each character, with the offset of its first byte, to Track. The first end of input or
 * read failure is kept in mnFillResult and stops all further reads.
 */
#include "files/xml/XmlReaderInputStream.h"

#include "files/io/IStream.h"

namespace Qorv::XML {

bool XmlReader::InputStream::Refill()
{
    if (mnFillResult)
        return false;
    // The base grows by the bytes being discarded, keeping offsets absolute: base 0 with 4096
    // bytes buffered becomes 4096.
    mnBufferBase += mpBufferEnd - mpBuffer;
    mpReadPos = mpBufferEnd = mpBuffer;
    const uint32_t n = mpStream->Read(mpBuffer, mnBufferSize);
    // A count above the size asked for is treated as a read failure.
    if (n == IO::kSizeTypeError || n > mnBufferSize) {
        mnFillResult = kReadFailed;
        return false;
    }
    if (n == 0) {
        mnFillResult = kEnd;
        return false;
    }
    mpBufferEnd = mpBuffer + n;
    return true;
}

void XmlReader::InputStream::FillAtLeast(uint32_t count)
{
    // Appends after the bytes already buffered without moving the read position. It can stop at
    // end of input or on an error with fewer than count bytes available.
    while (uint32_t(mpBufferEnd - mpBuffer) < count && !mnFillResult) {
        const uint32_t room = mnBufferSize - uint32_t(mpBufferEnd - mpBuffer);
        const uint32_t n = mpStream->Read(mpBufferEnd, room);
        if (n == IO::kSizeTypeError || n > room)
            mnFillResult = kReadFailed;
        else if (n == 0)
            mnFillResult = kEnd;
        else
            mpBufferEnd += n;
    }
}

void XmlReader::InputStream::SetEncoding(ReadEncoding encoding)
{
    mEncoding = encoding;
    // Every other encoding, including kEncodingDetect, decodes as UTF-8.
    if (encoding == kEncodingUTF16LE)
        mpDecode = &InputStream::DecodeUTF16LE;
    else if (encoding == kEncodingUTF16BE)
        mpDecode = &InputStream::DecodeUTF16BE;
    else
        mpDecode = &InputStream::DecodeUTF8;
}

int XmlReader::InputStream::DecodeUTF8()
{
    const int lead = NextByte();
    if (lead < 0x80)
        return lead; // a character, or kEnd / kReadFailed
    int more;
    uint32_t c, minimum;
    // Lead bytes 0x80–0xC1 and 0xF5 and above fall to kInvalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return kInvalid;
    }
    while (more--) {
        const int b = NextByte();
        // Input that ends inside a sequence gives kTruncated; a read failure passes through
        // unchanged.
        if (b < 0)
            return b == kEnd ? kTruncated : b;
        if ((b & 0xC0) != 0x80)
            return kInvalid;
        c = (c << 6) | uint32_t(b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (c < minimum || c >= 0x110000)
        return kInvalid;
    return int(c);
}

int XmlReader::InputStream::DecodeUTF16Unit(bool littleEndian)
{
    const int first = NextByte();
    if (first < 0)
        return first;
    const int second = NextByte();
    if (second < 0)
        return second == kEnd ? kTruncated : second;
    // Example: the bytes 41 00 give 0x0041 little-endian and 0x4100 big-endian.
    return littleEndian ? first | (second << 8) : (first << 8) | second;
}

int XmlReader::InputStream::DecodeUTF16(bool littleEndian)
{
    const int unit = DecodeUTF16Unit(littleEndian);
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit; // a character or a negative answer
    // A low surrogate without a high one before it is invalid.
    if (unit >= 0xDC00)
        return kInvalid;
    const int low = DecodeUTF16Unit(littleEndian);
    if (low < 0)
        return low == kEnd ? kTruncated : low;
    if (low < 0xDC00 || low > 0xDFFF)
        return kInvalid;
    // Example: D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
    return ((unit - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

int XmlReader::InputStream::DecodeUTF16LE()
{
    return DecodeUTF16(true);
}

int XmlReader::InputStream::DecodeUTF16BE()
{
    return DecodeUTF16(false);
}

int XmlReader::InputStream::ReadCharSlow()
{
    for (;;) {
        // Taken before decoding, so the offset is that of the character's first byte.
        const int64_t offset = mnBufferBase + (mpReadPos - mpBuffer);
        const int c = (this->*mpDecode)();
        if (c < 0)
            return c;
        // The CR already produced an LF. Setting the previous character to LF keeps a second LF,
        // so "\r\n\n" yields two LFs.
        if (c == '\n' && mnPreviousChar == '\r') {
            mnPreviousChar = '\n';
            continue;
        }
        const int folded = c == '\r' ? '\n' : c;
        // Tracking sees LF for a CR, while mnPreviousChar keeps the raw CR for the CRLF test.
        Track(folded, offset);
        mnPreviousChar = c;
        return folded;
    }
}

} // namespace Qorv::XML
