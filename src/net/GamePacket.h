#pragma once

#include "net/GameCmd.h"
#include "net/vPacket.h"

#include <cstdint>

// A game command (type 8): command byte, seat byte (255 when the command names
// no seat) and a payload. Wire body: byte command, byte seat, u16 payload
// length, payload.
class GamePacket : public vPacket {
public:
    static constexpr uint8_t kNoSeat = 255;
    static constexpr int kMaxPayload = 1024;

    explicit GamePacket(GameCmd cmd)
        : GamePacket(cmd, kNoSeat)
    {
    }
    GamePacket(GameCmd cmd, short seat);

    // Allocates a zeroed payload of `length` bytes (0-kMaxPayload; anything
    // else leaves an empty payload and returns false).
    bool initPayload(short length);
    uint8_t* getData() { return m_Payload.empty() ? nullptr : m_Payload.data(); }
    const uint8_t* getData() const { return m_Payload.empty() ? nullptr : m_Payload.data(); }
    int getDataSize() const { return static_cast<int>(m_Payload.size()); }
    GameCmd getCommand() const { return m_cCommand; }
    uint8_t getPlayerId() const { return m_cSeat; }

    // Body parser used by vPacket::parse; null when malformed.
    static GamePacket* parseBody(const uint8_t* data, size_t size);

protected:
    void writeBody(std::vector<uint8_t>& out) const override;

private:
    GameCmd m_cCommand;
    uint8_t m_cSeat;
    std::vector<uint8_t> m_Payload;
};
