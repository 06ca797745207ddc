#pragma once
// Common socket object of the socket library: one host descriptor with its
// addresses, options and readiness queries. Every call maps to one or two host
// calls; a failure is recorded as the socket's last error and reported as
// false or -1. A socket is used by one thread at a time; only the reference
// count is atomic. Objects come from Manager::CreateSocket and go with Release.

#include "platform/net/Address.h"
#include "platform/net/SocketTypes.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Sockets {

class Socket {
public:
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    // Closes the descriptor unless SetSaveSocketOnDelete(true).
    virtual ~Socket();

    // This object for the socket ids, null for ids this class does not present.
    virtual void* AsInterface(uint32_t id);
    virtual int AddRef();
    // At 0 the object is destroyed and its memory returned to the library's allocator.
    virtual int Release();

    virtual void* GetUserData() { return m_pUserData; }
    virtual void SetUserData(void* data) { m_pUserData = data; }
    virtual int GetSocketId() const { return m_iDescriptor; }
    virtual void SetSocketId(const int& descriptor) { m_iDescriptor = descriptor; }
    virtual bool IsCreated() const { return m_iDescriptor != -1; }

    // Opens the descriptor with the stored style; false when one exists.
    virtual bool Create();
    virtual bool Bind(const Address& address);
    virtual bool Bind();
    virtual bool Shutdown(ShutdownMode mode);
    virtual bool Close();
    virtual void SetStyle(int family, int type, int protocol);
    virtual void SetSaveSocketOnDelete(bool keep) { m_bKeepDescriptor = keep; }

    // The bound name; an IPv4 address of 0 is replaced by the first IPv4
    // interface's address.
    virtual bool GetAddress(Address& address, int& descriptor);
    virtual bool GetAddress(Address& address);
    // Ignored once the socket is bound.
    virtual void SetAddress(const Address& address);
    virtual bool GetPeerAddress(Address& address, int& descriptor);
    virtual bool GetPeerAddress(Address& address);
    virtual void SetPeerAddress(const Address& address) { m_PeerAddress = address; }
    virtual int GetSocketType() const { return 0; }

    virtual const int* GetLastError() const { return &m_iLastError; }
    // Bytes waiting once readable within `timeoutMs`, else -1.
    virtual int GetWaitingDataSize(int timeoutMs);
    virtual bool IsWaitingDataAvailable(int timeoutMs);
    virtual bool IsWritable(int timeoutMs);
    // Polls for writing (bit 2), then reading (bit 1), each up to `timeoutMs`;
    // returns the bits found.
    virtual int IsReadableAndOrWritable(int types, int timeoutMs);
    virtual bool IsConnected();

    virtual bool GetBroadcastOption(bool& on);
    virtual bool SetBroadcastOption(bool on);
    virtual bool GetDebugOption(bool& on);
    virtual bool SetDebugOption(bool on);
    // Seconds, cut to 16 bits.
    virtual bool GetLingerOption(bool& on, int& seconds);
    virtual bool SetLingerOption(bool on, int seconds);
    virtual bool GetNonBlockingOption(bool& on);
    virtual bool SetNonBlockingOption(bool on);
    // Routing on is the host's "don't route" off.
    virtual bool GetRouteOption(bool& on);
    virtual bool SetRouteOption(bool on);
    virtual bool GetKeepAliveOption(bool& on);
    virtual bool SetKeepAliveOption(bool on);
    virtual bool GetReceiveBufferOption(int& bytes);
    virtual bool SetReceiveBufferOption(int bytes);
    virtual bool GetSendBufferOption(int& bytes);
    virtual bool SetSendBufferOption(int bytes);
    virtual bool GetReuseAddressOption(bool& on);
    virtual bool SetReuseAddressOption(bool on);
    // True turns the TCP no-delay behaviour on.
    virtual bool GetSendDelayOption(bool& on);
    virtual bool SetSendDelayOption(bool on);
    // Milliseconds.
    virtual bool GetSendTimeoutOption(int& ms);
    virtual bool SetSendTimeoutOption(int ms);
    virtual bool GetReceiveTimeoutOption(int& ms);
    virtual bool SetReceiveTimeoutOption(int ms);
    virtual bool GetOOBOption(bool& on);
    virtual bool SetOOBOption(bool on);

    // Joins (or leaves) an IPv4 group on any interface, or an IPv6 group at
    // the IPv6 level on the default interface; false for other families.
    virtual bool AddMulticastMembership(const Address& group, bool add);
    virtual bool BlockMulticastSource(const Address& group, const Address& source, bool block);
    virtual bool AddMulticastSourceMembership(
        const Address& group, const Address& source, bool add);
    virtual bool GetMulticastLoopbackOption(bool& on);
    virtual bool SetMulticastLoopbackOption(bool on);

    // Records `code` as the last error (and logs `text`).
    virtual void DoError(int code, const char* text);

protected:
    Socket(int family, int type, int protocol);
    // Records errno as the last error; returns false for chaining.
    bool Fail(const char* what);
    bool PollFor(short events, int timeoutMs);
    bool GetFlag(int level, int option, bool& on);
    bool SetFlag(int level, int option, bool on);
    bool GetInt(int level, int option, int& value);
    bool SetInt(int level, int option, int value);
    bool GetMilliseconds(int option, int& ms);
    bool SetMilliseconds(int option, int ms);
    bool SourceMembership(const Address& group, const Address& source, int option);

    std::atomic<int> m_iRefCount {1};
    int m_iDescriptor = -1;
    Address m_LocalAddress;
    Address m_PeerAddress;
    int m_iFamily;
    int m_iType;
    int m_iProtocol;
    int m_iLastError = 0;
    bool m_bBound = false;
    void* m_pUserData = nullptr;
    bool m_bKeepDescriptor = false;
};

} // namespace Qorv::Sockets
