/*
 * Drives a host TCP socket through listen, connect and accept, and tracks a connection status
 * beside the base Socket. Connect either makes one blocking attempt, or switches the socket to
 * non-blocking for a poll-bounded wait and then restores the mode. GetConnectStatus later checks
 * that stored status against the live socket. Accept hands a new descriptor, its peer and this
 * socket's style to another stream socket through DoAccepted.
 */
#include "platform/net/StreamSocket.h"

#include "platform/net/NativeAddress.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace Qorv::Sockets {

// Protocol 0 lets the host choose, which for an IPv4 stream is TCP.
StreamSocket::StreamSocket()
    : Socket(kFamilyIPv4, kStyleStream, 0)
{
}

void* StreamSocket::AsInterface(uint32_t id)
{
    if (id == kIdStreamSocket)
        return this;
    if (id == kIdStreamInterface)
        return static_cast<IStreamSocket*>(this);
    return Socket::AsInterface(id);
}

bool StreamSocket::Shutdown(ShutdownMode mode)
{
    // The status is set before the host call, so it reads shutdown even if that call fails.
    m_iConnectStatus = kConnectStatusShutdown;
    return Socket::Shutdown(mode);
}

bool StreamSocket::Close()
{
    m_iConnectStatus = kConnectStatusNone;
    return Socket::Close();
}

bool StreamSocket::StartListen(int backlog)
{
    if (::listen(m_iDescriptor, backlog) != 0) {
        Fail("listen");
        // A failed listen closes the socket, so it must be created again before a retry.
        Close();
        return false;
    }
    m_iConnectStatus = kConnectStatusListening;
    return true;
}

bool StreamSocket::StopListen()
{
    return Close();
}

bool StreamSocket::ConnectOnce()
{
    sockaddr_storage native;
    const socklen_t length = ToNative(m_PeerAddress, native);
    if (::connect(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), length) == 0)
        return true;
    // A second attempt on a connection that completed meanwhile.
    return errno == EISCONN || Fail("connect");
}

// After an in-progress connect: whether it completed within the time. A poll
// that reports the socket ready is checked for the connection's own error, so
// a refused connection is not taken for an established one.
bool StreamSocket::WaitForConnect(int timeoutMs)
{
    pollfd entry {m_iDescriptor, POLLIN | POLLOUT, 0};
    const int n = ::poll(&entry, 1, timeoutMs);
    // A time-out or poll error does not decide the result. A second connect does: it succeeds
    // through EISCONN if the connection completed meanwhile, and fails otherwise.
    if (n <= 0)
        return ConnectOnce();
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_iDescriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return Fail("connect");
    if (error != 0) {
        DoError(error, "connect");
        return false;
    }
    return true;
}

bool StreamSocket::Connect(bool& connected, int timeoutMs)
{
    bool ok;
    // With -1 the socket keeps whatever blocking mode it has, so on a blocking socket the call
    // waits as long as the host does.
    if (timeoutMs == -1) {
        ok = ConnectOnce();
    } else {
        bool wasNonBlocking = false;
        // The current mode is saved and restored afterwards, so a socket the caller made
        // non-blocking stays non-blocking.
        GetNonBlockingOption(wasNonBlocking);
        if (!wasNonBlocking)
            SetNonBlockingOption(true);
        ok = ConnectOnce();
        // Only an attempt that is still pending waits. An immediate refusal fails at once.
        if (!ok && (m_iLastError == EINPROGRESS || m_iLastError == EALREADY))
            ok = WaitForConnect(timeoutMs);
        if (!wasNonBlocking)
            SetNonBlockingOption(false);
    }
    connected = ok;
    if (ok) {
        m_iConnectStatus = kConnectStatusConnected;
    } else {
        // A failure that left the attempt pending is kept as connecting, so GetConnectStatus can
        // report it later.
        const bool pending = m_iLastError == EINPROGRESS || m_iLastError == EALREADY;
        m_iConnectStatus = pending ? kConnectStatusConnecting : kConnectStatusNone;
    }
    return ok;
}

bool StreamSocket::Connect(const Address& address, bool& connected, int timeoutMs)
{
    SetPeerAddress(address);
    return Connect(connected, timeoutMs);
}

int StreamSocket::GetConnectStatus()
{
    // Without a descriptor nothing can be connected, whatever status is stored.
    if (m_iDescriptor == -1)
        return kConnectStatusNone;
    if (IsConnected())
        return m_iConnectStatus = kConnectStatusConnected;
    // A stored connected status that the live socket no longer backs is cleared.
    if (m_iConnectStatus == kConnectStatusConnected)
        m_iConnectStatus = kConnectStatusNone;
    // After a timed-out Connect, for example, the status is connecting and the last error
    // in-progress, so connecting is returned. Without such an error, any status but listening
    // reads as none.
    if (m_iConnectStatus == kConnectStatusListening || m_iLastError == kErrorWouldBlock
        || m_iLastError == kErrorInProgress)
        return m_iConnectStatus;
    return kConnectStatusNone;
}

bool StreamSocket::IsConnectionAvailable(int timeoutMs)
{
    return IsWaitingDataAvailable(timeoutMs);
}

bool StreamSocket::Accept(int& descriptor, Address& peer, bool& accepted)
{
    sockaddr_storage native {};
    socklen_t length = sizeof native;
    const int fd
        = ::accept4(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), &length, SOCK_CLOEXEC);
    accepted = fd != -1;
    if (!accepted)
        return Fail("accept");
    descriptor = fd;
    peer = FromNative(reinterpret_cast<sockaddr*>(&native));
    return true;
}

bool StreamSocket::Accept(IStreamSocket* into, bool& accepted)
{
    int descriptor = -1;
    Address peer;
    // A null target or a failed accept sets `accepted` to false and returns false, since the
    // assignment yields false.
    if (into == nullptr || !Accept(descriptor, peer, accepted))
        return accepted = false;
    into->GetStreamSocket()->DoAccepted(
        descriptor, peer, kConnectStatusConnected, m_iFamily, m_iType, m_iProtocol);
    return true;
}

void StreamSocket::DoAccepted(
    int descriptor, const Address& address, int status, int family, int type, int protocol)
{
    // A different descriptor already held is closed first so it is not left open. The same
    // descriptor is kept as it is.
    if (m_iDescriptor != -1 && m_iDescriptor != descriptor)
        Close();
    m_iDescriptor = descriptor;
    m_PeerAddress = address;
    m_iConnectStatus = status;
    SetStyle(family, type, protocol);
}

int StreamSocket::Read(void* buffer, int size, int flags)
{
    if (size <= 0)
        return 0;
    // A recv result of 0 passes through as 0, which for a stream means the peer closed its side.
    const ssize_t n = ::recv(m_iDescriptor, buffer, size_t(size), flags);
    if (n < 0) {
        Fail("recv");
        return -1;
    }
    return int(n);
}

int StreamSocket::Write(const void* buffer, int size, int flags)
{
    if (size <= 0)
        return 0;
    // The caller's flags are kept and MSG_NOSIGNAL is always added.
    const ssize_t n = ::send(m_iDescriptor, buffer, size_t(size), flags | MSG_NOSIGNAL);
    if (n < 0) {
        Fail("send");
        return -1;
    }
    return int(n);
}

} // namespace Qorv::Sockets
