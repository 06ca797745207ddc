#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian byte writer for the rule pack. Text fields are an i16 length
// and the bytes, without a terminator.
class PackWriter {
public:
    void i16(int v);
    void i32(int64_t v);
    void u8(int v) { m_Bytes.push_back(static_cast<uint8_t>(v)); }
    void zeros(size_t n) { m_Bytes.insert(m_Bytes.end(), n, 0); }
    // Fails (returns false) when the text is longer than `maxLen` (< 0: unbounded)
    // or than an i16 length can say.
    bool str(const std::string& s, int maxLen);

    const std::vector<uint8_t>& bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
