#pragma once

#include "net/PacketPayload.h"
#include "net/vPacket.h"

// Session control commands (type 1). Payloads are little-endian.
enum SystemNetCmd : uint8_t {
    kSysConnectRequest = 1, // 20 bytes: the first 10 UTF-16 units of the player's name
    kSysConnectRequest2 = 2, // as 1, after a handshake of mode 1
    kSysAccepted = 3, // int32 accept code
    kSysDenied = 4, // int32 reason
    kSysWaiting = 5, // none
    kSysPlayerJoined = 6, // int16 seat, int32 net id, 10 UTF-16 units of name
    kSysPlayerLeft = 7, // int16 seat, 10 UTF-16 units of name
    kSysClientDropped = 8, // int32 lost peer's net id, int32 own net id (local only)
    kSysLostHost = 9, // none (local only)
    kSysBoot = 10, // int32 flag
    kSysVersionHandshake = 12, // int32 mode, int32 lowest version, int32 highest version
};

// A session control packet: command byte, int32 payload length n, n bytes.
class SystemPacket : public vPacket {
public:
    static constexpr int kFixedSize = kHeaderSize + 5;

    explicit SystemPacket(uint8_t command = 0)
        : vPacket(kTypeSystem)
        , m_cCommand(command)
    {
    }

    int read(const char* buffer, int length, unsigned position) override;
    int write(char* buffer, int length, unsigned position) const override;
    int getSize() const override { return kFixedSize + m_Payload.size(); }

    int getCommand() const { return int8_t(m_cCommand); }
    void setCommand(uint8_t command) { m_cCommand = command; }
    // Replaces the payload with n zeroed bytes; false (no payload) when n < 0.
    bool initPayload(short n) { return m_Payload.init(n); }
    uint8_t* getData() { return m_Payload.data(); }
    const uint8_t* getData() const { return m_Payload.data(); }
    int getDataSize() const { return m_Payload.size(); }

private:
    uint8_t m_cCommand;
    PacketPayload m_Payload;
};
