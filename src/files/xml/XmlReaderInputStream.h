#pragma once
// One pushed input of XmlReader (private to the reader): a stream, its read
// buffer and its decoder, with line-end folding and position tracking.

#include "files/xml/XmlReader.h"

#include <cstdint>

namespace Qorv::XML {

struct XmlReader::InputStream {
    // Decoder answers besides a character.
    static constexpr int kEnd = -1;
    static constexpr int kReadFailed = -2;
    static constexpr int kTruncated = -3;
    static constexpr int kInvalid = -4;
    static constexpr int kNoPending = -1;

    using DecodeFunction = int (InputStream::*)();

    IO::IStream* mpStream = nullptr; // one reference held
    ReadEncoding mEncoding = kEncodingDetect;
    DecodeFunction mpDecode = nullptr;
    uint8_t* mpBuffer = nullptr;
    uint32_t mnBufferSize = 0;
    uint8_t* mpBufferEnd = nullptr;
    uint8_t* mpReadPos = nullptr;
    InputStream* mpNext = nullptr; // the input below
    char* mpName = nullptr; // copied; an input with a name supplies positions
    int mnPreviousChar = 0;
    int32_t mnLastLine = 0, mnLastColumn = 0; // of the last character read
    int32_t mnLine = 0, mnColumn = 0; // where the next character goes, from 0
    int64_t mnByteOffset = -1; // of the last character read
    int64_t mnBufferBase = 0; // stream offset of mpBuffer[0]
    int mnPendingChar = kNoPending; // read ahead before another input was pushed on top
    uint32_t mnSerial = 0;
    int mnFillResult = 0; // kEnd or kReadFailed once the stream stopped giving bytes

    // Refills the buffer with one stream read; false at the end or on failure
    // (mnFillResult tells which).
    bool Refill();
    // Reads until at least `count` bytes are buffered or the stream ends.
    void FillAtLeast(uint32_t count);
    int NextByte()
    {
        if (mpReadPos == mpBufferEnd && !Refill())
            return mnFillResult;
        return *mpReadPos++;
    }
    int DecodeUTF8();
    int DecodeUTF16LE();
    int DecodeUTF16BE();
    int DecodeUTF16Unit(bool littleEndian);
    int DecodeUTF16(bool littleEndian);
    void SetEncoding(ReadEncoding encoding);

    // Next character with line ends folded to one line feed, or a negative
    // decoder answer.
    int ReadChar()
    {
        if (mnPendingChar != kNoPending) {
            int c = mnPendingChar;
            mnPendingChar = kNoPending;
            return c;
        }
        if (mEncoding == kEncodingUTF8 && mpReadPos != mpBufferEnd && *mpReadPos >= 0x20
            && *mpReadPos < 0x80) {
            int c = *mpReadPos;
            Track(c, mnBufferBase + (mpReadPos - mpBuffer));
            ++mpReadPos;
            return c;
        }
        return ReadCharSlow();
    }
    int ReadCharSlow();
    void Track(int c, int64_t offset)
    {
        mnPreviousChar = c;
        mnLastLine = mnLine;
        mnLastColumn = mnColumn;
        mnByteOffset = offset;
        if (c == '\n') {
            ++mnLine;
            mnColumn = 0;
        } else {
            ++mnColumn;
        }
    }
};

// The reader's character step: the top input's next character, popping used-up
// inputs; -1 with no input left or once an error is recorded.
inline void XmlReader::ReadChar()
{
    while (m_pInput && !m_nResult) {
        const int c = m_pInput->ReadChar();
        if (c >= 0) {
            m_nChar = c;
            m_nCharInput = m_pInput->mnSerial;
            return;
        }
        if (c != InputStream::kEnd) {
            FailDecoding(c);
            return;
        }
        PopInput();
    }
    m_nChar = -1;
}

} // namespace Qorv::XML
