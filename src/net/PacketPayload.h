#pragma once
// The owned payload of a packet body: a signed 16-bit length of bytes.

#include "net/PacketWire.h"

#include <cstdint>
#include <vector>

class PacketPayload {
public:
    static constexpr int kMaxSize = 32767;

    // n zeroed bytes; a length outside 0..kMaxSize leaves none and gives false.
    bool init(int n);
    // Reads the n bytes of a received payload (none when n < 1); false when
    // n is above kMaxSize or more than the reader holds.
    bool read(PacketReader& in, int32_t n);
    void write(PacketWriter& out) const;

    uint8_t* data() { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    const uint8_t* data() const { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    int size() const { return int(m_Bytes.size()); }

private:
    std::vector<uint8_t> m_Bytes;
};
