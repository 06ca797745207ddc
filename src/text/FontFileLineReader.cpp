/*
 * Splits a stream into NUL-terminated records through a 4096-byte read-ahead chunk. ReadLine looks
 * at the first byte: a TAB selects ReadBinary's length-prefixed payload, and anything else selects
 * ReadText's line. Both end in Finish, which sizes the record and appends the NUL.
 */
#include "text/FontFileLineReader.h"

#include "files/io/IStream.h"

#include <algorithm>

namespace Qorv::Text {

namespace {

constexpr size_t kInPlaceRecord = 4096;

bool IsBlank(uint8_t byte)
{
    return byte == ' ' || byte == '\t';
}

// The number at the start of a length field; `found` false when it holds none.
int64_t ParseLength(const uint8_t* field, size_t size, bool& found)
{
    // The field holds at most 8 bytes, so at most 8 digits and no overflow: "  +12abc" gives 12, "
    // -5" gives -5, and all blanks give found false.
    size_t i = 0;
    while (i < size && IsBlank(field[i])) {
        ++i;
    }
    const bool negative = i < size && field[i] == '-';
    if (i < size && (field[i] == '-' || field[i] == '+')) {
        ++i;
    }
    int64_t value = 0;
    found = false;
    for (; i < size && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        found = true;
    }
    return negative ? -value : value;
}

} // namespace

FontFileLineReader::FontFileLineReader()
{
    m_record.reserve(kInPlaceRecord);
}

bool FontFileLineReader::ReadByte(IO::IStream* stream, uint8_t& byte)
{
    // A refill happens only once the chunk is used up; a zero or error read ends the stream.
    if (m_chunkAt == m_chunkSize) {
        const uint32_t read = stream->Read(m_chunk, kChunkSize);
        if (read == 0 || read == IO::kSizeTypeError) {
            return false;
        }
        m_chunkAt = 0;
        m_chunkSize = read;
    }
    byte = m_chunk[m_chunkAt++];
    return true;
}

int FontFileLineReader::ReadLine(IO::IStream* stream)
{
    m_record.clear();
    uint8_t first = 0;
    if (!stream || !ReadByte(stream, first)) {
        Finish(0);
        return kEnd;
    }
    return first == '\t' ? ReadBinary(stream) : ReadText(stream, first);
}

int FontFileLineReader::ReadText(IO::IStream* stream, uint8_t byte)
{
    for (;;) {
        if (byte == '\n') {
            break;
        }
        if (byte == '\r') {
            uint8_t next = 0;
            // The byte after a lone CR is put back to start the next record; PutBack works here
            // because ReadByte just took it from the current chunk.
            if (ReadByte(stream, next) && next != '\n') {
                PutBack();
            }
            break;
        }
        // Bytes past kMaxRecordLength are read and dropped, so an overlong line is cut short but
        // the next record still starts after its ending.
        if (m_record.size() < kMaxRecordLength) {
            m_record.push_back(static_cast<char>(byte));
        }
        if (!ReadByte(stream, byte)) {
            break;
        }
    }
    return Finish(m_record.size());
}

int FontFileLineReader::ReadBinary(IO::IStream* stream)
{
    uint8_t field[kLengthFieldSize] = {};
    size_t fieldSize = 0;
    while (fieldSize < kLengthFieldSize && ReadByte(stream, field[fieldSize])) {
        ++fieldSize;
    }
    bool found = false;
    const int64_t length = ParseLength(field, fieldSize, found);
    // A missing or non-positive length gives an empty record, with no payload read.
    if (!found || length <= 0) {
        return Finish(0);
    }
    if (length > int64_t(kMaxRecordLength)) {
        uint8_t skipped = 0;
        // An overlong payload is consumed byte by byte without being kept, so the next record
        // starts after it.
        for (int64_t i = 0; i < length && ReadByte(stream, skipped); ++i) { }
        return Finish(0);
    }
    m_record.resize(static_cast<size_t>(length), 0);
    for (size_t i = 0; i < m_record.size(); ++i) {
        uint8_t byte = 0;
        if (!ReadByte(stream, byte)) {
            break; // the rest stays zero
        }
        m_record[i] = static_cast<char>(byte);
    }
    return Finish(m_record.size());
}

int FontFileLineReader::Finish(size_t length)
{
    m_record.resize(length);
    m_record.push_back(0);
    return static_cast<int>(length);
}

} // namespace Qorv::Text
