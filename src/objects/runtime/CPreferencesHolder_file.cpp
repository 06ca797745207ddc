// Record layout of the preferences file: see CPreferencesHolder.h.
#include "objects/runtime/CPreferencesHolder.h"

namespace {

// Writes the low byte first: 275 (0x113) becomes 13 01 00 00.
void PutU32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Reads bytes of a buffer front to back; every take fails past the end.
class RecordCursor {
public:
    // Holds the buffer by reference, so the buffer must outlive the cursor; parse keeps both in
    // one stack frame.
    explicit RecordCursor(const std::vector<unsigned char>& bytes)
        : m_Bytes(bytes)
    {
    }

    size_t left() const { return m_Bytes.size() - m_Pos; }
    size_t pos() const { return m_Pos; }

    // Assembles the value low byte first. On failure, both the position and the value are left
    // unchanged.
    bool takeU32(uint32_t& value)
    {
        if (left() < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(m_Bytes[m_Pos + i]) << (8 * i);
        }
        m_Pos += 4;
        return true;
    }

    // Returns a pointer into the buffer and moves past the bytes. A count larger than what is left
    // gives null without moving.
    const unsigned char* take(size_t count)
    {
        if (left() < count) {
            return nullptr;
        }
        const unsigned char* start = m_Bytes.data() + m_Pos;
        m_Pos += count;
        return start;
    }

private:
    const std::vector<unsigned char>& m_Bytes;
    size_t m_Pos = 0;
};

} // namespace

std::vector<unsigned char> CPreferencesHolder::serialize() const
{
    std::vector<unsigned char> out;
    for (const auto& [key, item] : m_Entries) {
        // Removed items and items with no bytes are left out, so they disappear from the file at
        // the next rewrite.
        if (item.type == -1 || item.data.empty()) {
            continue;
        }
        const auto keyLength = static_cast<uint32_t>(key.size());
        const auto valueLength = static_cast<uint32_t>(item.data.size());
        // The 16 covers the length, type, key-length and value-length words. Key "ab" with 3 value
        // bytes gives 21, which is the record's whole size, length word included.
        PutU32(out, keyLength + valueLength + 16);
        PutU32(out, static_cast<uint32_t>(item.type));
        PutU32(out, keyLength);
        out.insert(out.end(), key.begin(), key.end());
        PutU32(out, valueLength);
        out.insert(out.end(), item.data.begin(), item.data.end());
    }
    return out;
}

size_t CPreferencesHolder::parse(const std::vector<unsigned char>& bytes)
{
    RecordCursor cursor(bytes);
    while (cursor.left() > 0) {
        const size_t start = cursor.pos();
        uint32_t recordLength = 0;
        uint32_t type = 0;
        uint32_t keyLength = 0;
        uint32_t valueLength = 0;
        // recordLength serves only as a bound: at least recordLength - 4 bytes must follow it. The
        // record's actual end comes from the key and value lengths, and the check against 4 keeps
        // the subtraction from wrapping.
        if (!cursor.takeU32(recordLength) || recordLength < 4 || cursor.left() < recordLength - 4
            || !cursor.takeU32(type) || !cursor.takeU32(keyLength) || keyLength < 1
            || keyLength > kMaxKeyLength) {
            // Every failure returns the record's start; records parsed before it stay in
            // m_Entries.
            return start;
        }
        const unsigned char* key = cursor.take(keyLength);
        // Zero-length values are refused, matching serialize, which never writes them.
        if (key == nullptr || !cursor.takeU32(valueLength) || valueLength < 1) {
            return start;
        }
        const unsigned char* value = cursor.take(valueLength);
        if (value == nullptr) {
            return start;
        }
        // A key that appears twice keeps its last value. The type is stored as read.
        TPreferencesItem& item = m_Entries[std::string(key, key + keyLength)];
        item.type = static_cast<int32_t>(type);
        item.data.assign(value, value + valueLength);
    }
    return bytes.size();
}
