#pragma once
// Bounded little-endian cursors over packet bytes. A reader that would pass
// its end fails, and every later read returns zeros; a writer that would pass
// its capacity fails and writes nothing more.

#include <cstdint>
#include <string>

class PacketReader {
public:
    PacketReader(const char* buffer, int length, unsigned position);

    uint8_t u8();
    int32_t i32();
    void bytes(void* out, int n);
    // `units` UTF-16 units into out[0..units), out[units] = 0.
    void units(char16_t* out, int units);
    // A text field of `size` bytes, ending at its first zero byte or at its size.
    std::string text(int size);
    bool ok() const { return m_bOk; }
    // Bytes left after the cursor.
    int remaining() const { return m_bOk ? m_iLength - m_iPos : 0; }
    // Bytes read since `position`.
    int consumed() const { return m_iPos - m_iStart; }

private:
    const unsigned char* take(int n);

    const unsigned char* m_pBuffer;
    int m_iLength;
    int m_iStart;
    int m_iPos;
    bool m_bOk;
};

class PacketWriter {
public:
    PacketWriter(char* buffer, int length, unsigned position);

    void u8(unsigned value);
    void i32(int32_t value);
    void bytes(const void* data, int n);
    void units(const char16_t* text, int units);
    // The text cut to size - 1 bytes, zero-filled to `size`.
    void text(const std::string& value, int size);
    bool ok() const { return m_bOk; }
    int written() const { return m_iPos - m_iStart; }

private:
    unsigned char* take(int n);

    unsigned char* m_pBuffer;
    int m_iLength;
    int m_iStart;
    int m_iPos;
    bool m_bOk;
};
