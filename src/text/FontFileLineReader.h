#pragma once
// Reads the records of a polygon font file. A text record is the bytes up to
// an LF, a CR or a CR LF pair (the ending is dropped). A record that starts
// with a TAB is binary: an 8-byte field with its payload length in decimal
// ASCII (blanks before the number allowed), then exactly that many bytes of
// any value. A payload cut short by the end of the stream is filled up with
// zero bytes; a field without a number gives an empty record; a negative
// length ends the record at once, and a length above kMaxRecordLength is
// skipped unread. The stream is read ahead in chunks: its position after a
// record is not defined.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv::IO {
class IStream;
}

namespace Qorv::Text {

class FontFileLineReader {
public:
    static constexpr int kEnd = -2;
    static constexpr uint32_t kMaxRecordLength = 8u << 20;

    FontFileLineReader();

    // The next record's length, or kEnd when the stream is at its end before
    // a record starts.
    int ReadLine(IO::IStream* stream);
    // The record just read, followed by a NUL byte.
    char* GetRecord() { return m_record.data(); }

private:
    static constexpr size_t kChunkSize = 4096;
    static constexpr size_t kLengthFieldSize = 8;

    bool ReadByte(IO::IStream* stream, uint8_t& byte);
    void PutBack() { --m_chunkAt; }
    int ReadText(IO::IStream* stream, uint8_t first);
    int ReadBinary(IO::IStream* stream);
    int Finish(size_t length);

    std::vector<char> m_record;
    uint8_t m_chunk[kChunkSize] = {};
    size_t m_chunkAt = 0;
    size_t m_chunkSize = 0;
};

} // namespace Qorv::Text
