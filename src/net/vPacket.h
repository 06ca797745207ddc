#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Base of every packet of network play. A packet travels as its wire bytes:
// byte type, then the body of the concrete packet. On receipt the transport
// records the protocol version of the peer that wrote it and the connection
// it arrived on. The holder deletes a packet through the virtual destructor.
class vPacket {
public:
    enum Type : uint8_t { kTypeGame = 8, kTypeSync = 9 };

    explicit vPacket(uint8_t type)
        : m_cType(type)
    {
    }
    virtual ~vPacket() = default;
    vPacket(const vPacket&) = delete;
    vPacket& operator=(const vPacket&) = delete;

    uint8_t getType() const { return m_cType; }
    unsigned getVersion() const { return m_uVersion; }
    void setVersion(unsigned version) { m_uVersion = version; }
    unsigned getConnectionId() const { return m_uConnectionId; }
    void setConnectionId(unsigned id) { m_uConnectionId = id; }

    // Appends the wire bytes (type, then the body).
    void serialize(std::vector<uint8_t>& out) const;
    // A new packet from wire bytes; null (and logged) when they are malformed.
    static vPacket* parse(const uint8_t* data, size_t size);

protected:
    virtual void writeBody(std::vector<uint8_t>& out) const = 0;

private:
    uint8_t m_cType;
    unsigned m_uVersion = 0;
    unsigned m_uConnectionId = 0;
};
