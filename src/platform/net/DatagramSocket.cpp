/*
 * Sends and receives datagrams on an IPv4 datagram socket, converting addresses through ToNative
 * and FromNative. Failures are passed to Fail and return -1.
 */
#include "platform/net/DatagramSocket.h"

#include "platform/net/NativeAddress.h"

#include <sys/socket.h>

namespace Qorv::Sockets {

DatagramSocket::DatagramSocket()
    : Socket(kFamilyIPv4, kStyleDatagram, 0)
{
}

void* DatagramSocket::AsInterface(uint32_t id)
{
    if (id == kIdDatagramSocket)
        return this;
    // The static_cast yields the IDatagramSocket base's own address, which can differ from this
    // under multiple inheritance.
    if (id == kIdDatagramInterface)
        return static_cast<IDatagramSocket*>(this);
    return Socket::AsInterface(id);
}

int DatagramSocket::Read(void* buffer, int size, Address& from, int flags)
{
    if (size <= 0)
        return 0;
    sockaddr_storage native {};
    // The length starts at the full storage size, so recvfrom can write an address of either
    // family.
    socklen_t length = sizeof native;
    const ssize_t n = ::recvfrom(
        m_iDescriptor, buffer, size_t(size), flags, reinterpret_cast<sockaddr*>(&native), &length);
    if (n < 0) {
        Fail("recvfrom");
        return -1;
    }
    from = FromNative(reinterpret_cast<sockaddr*>(&native));
    return int(n);
}

int DatagramSocket::Write(const void* buffer, int size, const Address& to, int flags)
{
    if (size <= 0)
        return 0;
    sockaddr_storage native;
    const socklen_t length = ToNative(to, native);
    // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE, so it comes back as an error instead.
    const ssize_t n = ::sendto(m_iDescriptor, buffer, size_t(size), flags | MSG_NOSIGNAL,
        reinterpret_cast<sockaddr*>(&native), length);
    if (n < 0) {
        Fail("sendto");
        return -1;
    }
    return int(n);
}

int DatagramSocket::Write(const void* buffer, int size, int flags)
{
    // Sends to m_PeerAddress as it stands.
    return Write(buffer, size, m_PeerAddress, flags);
}

} // namespace Qorv::Sockets
