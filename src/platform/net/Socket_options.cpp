// Socket options: each maps one to one onto a host option.
#include "platform/net/Socket.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace Qorv::Sockets {

// Shared by every int and flag getter. The length starts at sizeof value, so the host writes no
// more than an int. On failure the result is whatever Fail returns for "getsockopt".
bool Socket::GetInt(int level, int option, int& value)
{
    socklen_t length = sizeof value;
    return ::getsockopt(m_iDescriptor, level, option, &value, &length) == 0 || Fail("getsockopt");
}

// Shared by every int and flag setter. A failing call hands "setsockopt" to Fail and returns its
// result.
bool Socket::SetInt(int level, int option, int value)
{
    return ::setsockopt(m_iDescriptor, level, option, &value, sizeof value) == 0
        || Fail("setsockopt");
}

bool Socket::GetFlag(int level, int option, bool& on)
{
    // Any nonzero value the host reports counts as on. On failure `on` is left untouched.
    int value = 0;
    if (!GetInt(level, option, value))
        return false;
    on = value != 0;
    return true;
}

bool Socket::SetFlag(int level, int option, bool on)
{
    return SetInt(level, option, on ? 1 : 0);
}

bool Socket::GetMilliseconds(int option, int& ms)
{
    timeval value {};
    socklen_t length = sizeof value;
    if (::getsockopt(m_iDescriptor, SOL_SOCKET, option, &value, &length) != 0)
        return Fail("getsockopt");
    // Converts the host's timeval to milliseconds: 2 s and 500000 µs give 2*1000 + 500 = 2500. Any
    // part below a millisecond is dropped.
    ms = int(value.tv_sec * 1000 + value.tv_usec / 1000);
    return true;
}

bool Socket::SetMilliseconds(int option, int ms)
{
    // Splits milliseconds into seconds and microseconds: 2500 becomes {2, 500000}.
    const timeval value {ms / 1000, (ms % 1000) * 1000};
    return ::setsockopt(m_iDescriptor, SOL_SOCKET, option, &value, sizeof value) == 0
        || Fail("setsockopt");
}

bool Socket::GetBroadcastOption(bool& on)
{
    return GetFlag(SOL_SOCKET, SO_BROADCAST, on);
}
bool Socket::SetBroadcastOption(bool on)
{
    return SetFlag(SOL_SOCKET, SO_BROADCAST, on);
}
bool Socket::GetDebugOption(bool& on)
{
    return GetFlag(SOL_SOCKET, SO_DEBUG, on);
}
bool Socket::SetDebugOption(bool on)
{
    return SetFlag(SOL_SOCKET, SO_DEBUG, on);
}

// `on` and `seconds` are written only when the host call succeeds.
bool Socket::GetLingerOption(bool& on, int& seconds)
{
    linger value {};
    socklen_t length = sizeof value;
    if (::getsockopt(m_iDescriptor, SOL_SOCKET, SO_LINGER, &value, &length) != 0)
        return Fail("getsockopt");
    on = value.l_onoff != 0;
    seconds = value.l_linger;
    return true;
}

bool Socket::SetLingerOption(bool on, int seconds)
{
    // The seconds pass through uint16_t, so only their low 16 bits are kept: 70000 becomes 4464.
    const linger value {on ? 1 : 0, int(uint16_t(seconds))};
    return ::setsockopt(m_iDescriptor, SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0
        || Fail("setsockopt");
}

bool Socket::GetNonBlockingOption(bool& on)
{
    // Reads the descriptor's file status flags, of which O_NONBLOCK is one bit.
    const int flags = ::fcntl(m_iDescriptor, F_GETFL);
    if (flags == -1)
        return Fail("fcntl");
    on = (flags & O_NONBLOCK) != 0;
    return true;
}

bool Socket::SetNonBlockingOption(bool on)
{
    const int flags = ::fcntl(m_iDescriptor, F_GETFL);
    if (flags == -1)
        return Fail("fcntl");
    // The read-modify-write keeps the other status flags as they were and changes only O_NONBLOCK.
    const int wanted = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
    return ::fcntl(m_iDescriptor, F_SETFL, wanted) == 0 || Fail("fcntl");
}

// The option is held inverted. `on` true means SO_DONTROUTE is off, so packets go through the
// routing table.
bool Socket::GetRouteOption(bool& on)
{
    bool dontRoute = false;
    if (!GetFlag(SOL_SOCKET, SO_DONTROUTE, dontRoute))
        return false;
    on = !dontRoute;
    return true;
}

bool Socket::SetRouteOption(bool on)
{
    // The same inversion applies on the way in: SetRouteOption(false) turns SO_DONTROUTE on.
    return SetFlag(SOL_SOCKET, SO_DONTROUTE, !on);
}
bool Socket::GetKeepAliveOption(bool& on)
{
    return GetFlag(SOL_SOCKET, SO_KEEPALIVE, on);
}
bool Socket::SetKeepAliveOption(bool on)
{
    return SetFlag(SOL_SOCKET, SO_KEEPALIVE, on);
}
bool Socket::GetReceiveBufferOption(int& bytes)
{
    return GetInt(SOL_SOCKET, SO_RCVBUF, bytes);
}
bool Socket::SetReceiveBufferOption(int bytes)
{
    return SetInt(SOL_SOCKET, SO_RCVBUF, bytes);
}
bool Socket::GetSendBufferOption(int& bytes)
{
    return GetInt(SOL_SOCKET, SO_SNDBUF, bytes);
}
bool Socket::SetSendBufferOption(int bytes)
{
    return SetInt(SOL_SOCKET, SO_SNDBUF, bytes);
}
bool Socket::GetReuseAddressOption(bool& on)
{
    return GetFlag(SOL_SOCKET, SO_REUSEADDR, on);
}
bool Socket::SetReuseAddressOption(bool on)
{
    return SetFlag(SOL_SOCKET, SO_REUSEADDR, on);
}
bool Socket::GetSendDelayOption(bool& on)
{
    // The flag is TCP_NODELAY itself. True turns off the host's coalescing of small segments
    // (Nagle's algorithm), so writes go out without waiting.
    return GetFlag(IPPROTO_TCP, TCP_NODELAY, on);
}
bool Socket::SetSendDelayOption(bool on)
{
    return SetFlag(IPPROTO_TCP, TCP_NODELAY, on);
}
bool Socket::GetSendTimeoutOption(int& ms)
{
    return GetMilliseconds(SO_SNDTIMEO, ms);
}
bool Socket::SetSendTimeoutOption(int ms)
{
    return SetMilliseconds(SO_SNDTIMEO, ms);
}
bool Socket::GetReceiveTimeoutOption(int& ms)
{
    return GetMilliseconds(SO_RCVTIMEO, ms);
}
bool Socket::SetReceiveTimeoutOption(int ms)
{
    return SetMilliseconds(SO_RCVTIMEO, ms);
}
bool Socket::GetOOBOption(bool& on)
{
    return GetFlag(SOL_SOCKET, SO_OOBINLINE, on);
}
bool Socket::SetOOBOption(bool on)
{
    return SetFlag(SOL_SOCKET, SO_OOBINLINE, on);
}

bool Socket::GetMulticastLoopbackOption(bool& on)
{
    // This is the IP level, so it covers IPv4 multicast loopback only.
    return GetFlag(IPPROTO_IP, IP_MULTICAST_LOOP, on);
}

bool Socket::SetMulticastLoopbackOption(bool on)
{
    return SetFlag(IPPROTO_IP, IP_MULTICAST_LOOP, on);
}

bool Socket::AddMulticastMembership(const Address& group, bool add)
{
    // An IPv4 group uses ip_mreq with the group's mAddress copied into s_addr as it stands.
    // INADDR_ANY lets the host pick the interface.
    if (group.mFamily == kFamilyIPv4) {
        ip_mreq request {};
        request.imr_multiaddr.s_addr = group.mAddress;
        request.imr_interface.s_addr = htonl(INADDR_ANY);
        const int option = add ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP;
        return ::setsockopt(m_iDescriptor, IPPROTO_IP, option, &request, sizeof request) == 0
            || Fail("multicast membership");
    }
    // An IPv6 group copies 16 bytes from mRest. Interface 0 likewise leaves the choice to the
    // host.
    if (group.mFamily == kFamilyIPv6) {
        ipv6_mreq request {};
        std::memcpy(&request.ipv6mr_multiaddr, group.mRest, 16);
        request.ipv6mr_interface = 0;
        const int option = add ? IPV6_JOIN_GROUP : IPV6_LEAVE_GROUP;
        return ::setsockopt(m_iDescriptor, IPPROTO_IPV6, option, &request, sizeof request) == 0
            || Fail("multicast membership");
    }
    // Any other family returns false without a host call or Fail.
    return false;
}

// Shared by the block/unblock and the source join/leave calls, which differ only in the option
// number. Both addresses must be IPv4; otherwise it returns false without a host call.
bool Socket::SourceMembership(const Address& group, const Address& source, int option)
{
    if (group.mFamily != kFamilyIPv4 || source.mFamily != kFamilyIPv4)
        return false;
    ip_mreq_source request {};
    request.imr_multiaddr.s_addr = group.mAddress;
    request.imr_sourceaddr.s_addr = source.mAddress;
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return ::setsockopt(m_iDescriptor, IPPROTO_IP, option, &request, sizeof request) == 0
        || Fail("multicast source");
}

bool Socket::BlockMulticastSource(const Address& group, const Address& source, bool block)
{
    return SourceMembership(group, source, block ? IP_BLOCK_SOURCE : IP_UNBLOCK_SOURCE);
}

bool Socket::AddMulticastSourceMembership(const Address& group, const Address& source, bool add)
{
    return SourceMembership(
        group, source, add ? IP_ADD_SOURCE_MEMBERSHIP : IP_DROP_SOURCE_MEMBERSHIP);
}

} // namespace Qorv::Sockets
