#pragma once

#include "net/GameCmd.h"
#include "net/PacketPayload.h"
#include "net/vPacket.h"

#include <cstdint>

// One game action (type 8): command byte, int8 seat (-1 for none), int32
// payload length n, n bytes.
class GamePacket : public vPacket {
public:
    static constexpr short kNoSeat = -1;
    static constexpr int kFixedSize = kHeaderSize + 6;

    GamePacket()
        : GamePacket(GameCmd(0), kNoSeat)
    {
    }
    explicit GamePacket(GameCmd cmd)
        : GamePacket(cmd, kNoSeat)
    {
    }
    GamePacket(GameCmd cmd, short seat);

    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override { return kFixedSize + m_Payload.size(); }

    // Replaces the payload with n zeroed bytes; false (no payload) when n < 0.
    bool initPayload(short length) { return m_Payload.init(length); }
    uint8_t* getData() { return m_Payload.data(); }
    const uint8_t* getData() const { return m_Payload.data(); }
    int getDataSize() const { return m_Payload.size(); }
    GameCmd getCommand() const { return GameCmd(m_cCommand); }
    // The seat byte sign-extended: -1 for none.
    int getPlayerId() const { return int8_t(m_cSeat); }

private:
    uint8_t m_cCommand;
    uint8_t m_cSeat;
    PacketPayload m_Payload;
};
