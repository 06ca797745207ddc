#pragma once
// Base of every packet of network play. On the wire a packet is a 13-byte
// header (int32 total size, uint8 type, int32 sender net id, int32 packet
// id; little-endian, packed) followed by the body of its type. read and write
// take the buffer's length and the packet's position in it and never pass
// that length; the holder deletes a packet through the virtual destructor.

#include <atomic>
#include <cstdint>

class vPacket {
public:
    enum Type : uint8_t {
        kTypeSystem = 1,
        kTypeTimeout = 2,
        kTypeLobby = 5,
        kTypeHouseRules = 6,
        kTypeGame = 8,
        kTypeSync = 9,
        kTypeGameState = 10,
    };
    static constexpr int kHeaderSize = 13;
    // The net version this system speaks.
    static constexpr unsigned kNetVersion = 6;
    // The largest packet a receiver can hold (its receive buffer).
    static constexpr int kMaxPacketSize = 4096;

    virtual ~vPacket() = default;
    vPacket(const vPacket&) = delete;
    vPacket& operator=(const vPacket&) = delete;

    // Reads the packet that starts at `position` of `length` bytes; returns
    // the bytes consumed, or 0 (packet unchanged or partly read, not to be
    // used) when the bytes are short, malformed or of another type.
    virtual int read(const char* buffer, int length, unsigned position);
    // Writes getSize() bytes at `position`; returns them, or 0 when they do
    // not fit in `length`.
    virtual int write(char* buffer, int length, unsigned position) const;
    virtual int getSize() const { return kHeaderSize; }

    uint8_t getType() const { return m_cType; }
    // Sending: the receiver's net version, which decides version-dependent
    // bodies; received: the version of the connection it arrived on.
    unsigned getVersion() const { return m_uVersion; }
    void setVersion(unsigned version) { m_uVersion = version; }
    unsigned getConnectionId() const { return m_uConnectionId; }
    void setConnectionId(unsigned id) { m_uConnectionId = id; }
    int getSenderId() const { return m_iSenderId; }
    void setSenderId(int id) { m_iSenderId = id; }
    int getPacketId() const { return m_iPacketId; }

    // A new packet of a wire type (empty, to be read into); null for a type
    // no packet has.
    static vPacket* create(int type);

    enum class Cut { kIncomplete, kPacket, kSkipped, kBadSize };
    // Reads the packet at the front of `length` received bytes, parsing its
    // body for net `version`. kPacket: a new packet in `packet` and its size
    // in `used`. kIncomplete: its last byte has not arrived. kSkipped: a
    // packet of an unknown type, or whose body does not fill its size
    // exactly; no packet, `used` is its size. kBadSize: a size below the
    // header or above kMaxPacketSize; the bytes cannot be followed further.
    static Cut cutPacket(
        const char* bytes, int length, unsigned version, vPacket*& packet, int& used);

    // Links of the transport's received queue; null elsewhere.
    vPacket* m_pNext = nullptr;
    vPacket* m_pPrev = nullptr;
    // Place in the order of arrival at the transport (any type); 0 for a
    // packet never received.
    uint32_t m_uReceivedSerial = 0;

protected:
    explicit vPacket(uint8_t type);

private:
    static std::atomic<int> m_iNextId;

    uint8_t m_cType;
    unsigned m_uVersion = kNetVersion;
    unsigned m_uConnectionId = 0;
    int m_iSenderId;
    int m_iPacketId;
};
