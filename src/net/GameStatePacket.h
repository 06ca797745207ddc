#pragma once

#include "net/PacketPayload.h"
#include "net/vPacket.h"

#include <cstdint>

// A game-flow state snapshot for a device that rejoins (type 10): int32
// state, int32 payload length n, n bytes.
class GameStatePacket : public vPacket {
public:
    static constexpr int kFixedSize = kHeaderSize + 8;

    explicit GameStatePacket(int32_t state = -1)
        : vPacket(kTypeGameState)
        , m_iState(state)
    {
    }

    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override { return kFixedSize + m_Payload.size(); }

    int32_t getState() const { return m_iState; }
    // Replaces the payload with n zeroed bytes; false (no payload) when n < 0.
    bool initPayload(short n) { return m_Payload.init(n); }
    uint8_t* getData() { return m_Payload.data(); }
    const uint8_t* getData() const { return m_Payload.data(); }
    int getDataSize() const { return m_Payload.size(); }

private:
    int32_t m_iState;
    PacketPayload m_Payload;
};
