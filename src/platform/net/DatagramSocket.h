#pragma once
// A UDP socket: datagrams to and from explicit addresses.

#include "platform/net/Socket.h"

namespace Qorv::Sockets {

class DatagramSocket;

// The datagram interface view a datagram socket presents next to its class.
class IDatagramSocket {
public:
    virtual DatagramSocket* GetDatagramSocket() = 0;

protected:
    ~IDatagramSocket() = default;
};

class DatagramSocket : public Socket, public IDatagramSocket {
public:
    DatagramSocket();

    void* AsInterface(uint32_t id) override;

    virtual Socket* AsISocket() { return this; }
    // One datagram into `buffer` and its sender into `from`; a size of 0 or
    // less returns 0; failure -1.
    virtual int Read(void* buffer, int size, Address& from, int flags);
    virtual int Write(const void* buffer, int size, const Address& to, int flags);
    // To the stored peer address.
    virtual int Write(const void* buffer, int size, int flags);

    DatagramSocket* GetDatagramSocket() override { return this; }
};

} // namespace Qorv::Sockets
