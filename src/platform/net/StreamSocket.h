#pragma once
// A TCP socket: listening, connecting with a time-out, accepting, reading and
// writing. Writes never raise SIGPIPE; a closed peer gives an error instead.

#include "platform/net/Socket.h"

namespace Qorv::Sockets {

class StreamSocket;

// The stream interface view a stream socket presents next to its class.
class IStreamSocket {
public:
    virtual StreamSocket* GetStreamSocket() = 0;

protected:
    ~IStreamSocket() = default;
};

class StreamSocket : public Socket, public IStreamSocket {
public:
    StreamSocket();

    void* AsInterface(uint32_t id) override;
    bool Shutdown(ShutdownMode mode) override;
    bool Close() override;

    virtual Socket* AsISocket() { return this; }
    // On failure the socket is closed.
    virtual bool StartListen(int backlog);
    // Closes the listening descriptor.
    virtual bool StopListen();
    // Connects to the stored peer address. A time-out of -1 makes one
    // blocking attempt; otherwise the attempt waits at most `timeoutMs`
    // and `connected` tells whether the connection was established.
    virtual bool Connect(bool& connected, int timeoutMs);
    virtual bool Connect(const Address& address, bool& connected, int timeoutMs);
    virtual int GetConnectStatus();
    virtual bool IsConnectionAvailable(int timeoutMs);
    // Accepts one connection into `into` (which gets the descriptor, the
    // peer address and this socket's style).
    virtual bool Accept(IStreamSocket* into, bool& accepted);
    virtual bool Accept(int& descriptor, Address& peer, bool& accepted);
    virtual void DoAccepted(
        int descriptor, const Address& address, int status, int family, int type, int protocol);
    // A size of 0 or less returns 0 without a host call; failure -1.
    virtual int Read(void* buffer, int size, int flags);
    virtual int Write(const void* buffer, int size, int flags);

    StreamSocket* GetStreamSocket() override { return this; }

private:
    bool ConnectOnce();
    bool WaitForConnect(int timeoutMs);

    int m_iConnectStatus = kConnectStatusNone;
};

} // namespace Qorv::Sockets
