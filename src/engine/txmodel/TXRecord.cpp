/*
 * Reads the 12-byte record prefix and string chunks, rejecting a prefix whose header size differs
 * from the expected one or whose record would run past the stream.
 */
#include "engine/txmodel/TXRecord.h"

#include <cstring>

namespace tarnex {

bool TXRecordPrefix::read(TXStream& stream, uint16_t expectedHeader)
{
    // With an expected header of 12 or more, recordSize is at least 12, so recordSize - kSize
    // cannot wrap.
    return stream.readU32(tag) && stream.readU16(reserved) && stream.readU32(recordSize)
        && stream.readU16(headerSize) && headerSize == expectedHeader && recordSize >= headerSize
        && recordSize - kSize <= stream.getSizeRemaining();
}

bool readStringChunk(TXStream& stream, uint32_t limit, char*& text, uint32_t& consumed)
{
    // Freeing earlier text first means a repeated chunk replaces it and every failure leaves text
    // null.
    delete[] text;
    text = nullptr;
    TXRecordPrefix prefix;
    if (!prefix.read(stream, TXRecordPrefix::kSize) || prefix.recordSize > limit)
        return false;
    const uint32_t length = prefix.payloadSize();
    consumed = prefix.recordSize;
    if (length == 0)
        return true;
    text = new char[length + 1];
    if (text == nullptr || stream.read(text, length) != length) {
        delete[] text;
        text = nullptr;
        return false;
    }
    text[length] = '\0';
    return true;
}

} // namespace tarnex
