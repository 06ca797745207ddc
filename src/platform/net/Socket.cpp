/*
 * Implements the common socket over one host descriptor: each method makes its host call and, on
 * failure, stores errno through Fail and DoError as the last error that GetLastError exposes.
 * Readiness queries all go through PollFor. Lifetime follows the reference count: Release destroys
 * the object and frees its block to the library allocator, pairing with Manager's creation.
 */
#include "platform/net/Socket.h"

#include "core/allocator/ICoreAllocator.h"
#include "core/trace/TracePoint.h"
#include "platform/net/IPAddress.h"
#include "platform/net/NativeAddress.h"
#include "platform/net/SocketAllocator.h"

#include <cerrno>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace Qorv::Sockets {

// The library's error and shutdown constants equal the host's, so errno is stored and modes are
// passed to shutdown without translation.
static_assert(kErrorInterrupted == EINTR && kErrorWouldBlock == EWOULDBLOCK);
static_assert(kErrorInProgress == EINPROGRESS);
static_assert(kErrorConnectionAborted == ECONNABORTED && kErrorConnectionReset == ECONNRESET);
static_assert(int(kShutdownRead) == int(SHUT_RD) && int(kShutdownWrite) == int(SHUT_WR)
    && int(kShutdownBoth) == int(SHUT_RDWR));

namespace {

// The first IPv4 interface's address, looked up once.
uint32_t FirstInterfaceAddress()
{
    // Looked up once per process; later interface changes are not seen, and 0 remains when there
    // is no IPv4 interface.
    static std::once_flag once;
    static uint32_t address = 0;
    std::call_once(once, [] {
        Address first;
        if (IPAddress::GetCurrentMachineAddress(first, 0, kFamilyIPv4))
            address = first.mAddress;
    });
    return address;
}

} // namespace

Socket::Socket(int family, int type, int protocol)
    : m_iFamily(family)
    , m_iType(type)
    , m_iProtocol(protocol)
{
    // A zero length and family mark that no peer is known yet.
    m_PeerAddress.mLength = 0;
    m_PeerAddress.mFamily = 0;
}

Socket::~Socket()
{
    if (m_iDescriptor != -1 && !m_bKeepDescriptor)
        ::close(m_iDescriptor);
}

void* Socket::AsInterface(uint32_t id)
{
    return id == kIdSocketInterface || id == kIdSocket ? this : nullptr;
}

int Socket::AddRef()
{
    return m_iRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int Socket::Release()
{
    // Acquire-release ordering makes every other holder's writes visible before destruction; e.g.
    // a count of 2 returns 1 and the object stays, while the last Release returns 0 and the object
    // is gone.
    const int count = m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) {
        Allocator::ICoreAllocator* allocator = GetAllocator();
        // The destructor runs first, closing the descriptor unless kept, then the block goes back
        // to the allocator.
        this->~Socket();
        allocator->Free(this);
    }
    return count;
}

void Socket::DoError(int code, const char* text)
{
    m_iLastError = code;
    // A connect still under way is no failure, however often it is asked.
    if (text != nullptr && code != kErrorWouldBlock && code != kErrorInProgress
        && code != kErrorAlready)
        QORV_TRACE("Net", 20, "socket %d: %s (error %d)", m_iDescriptor, text, code);
}

bool Socket::Fail(const char* what)
{
    DoError(errno, what);
    return false;
}

bool Socket::Create()
{
    // An existing descriptor is kept and the call returns false without recording an error.
    if (m_iDescriptor != -1)
        return false;
    // Sends pass MSG_NOSIGNAL, so writing to a closed connection fails with
    // an error instead of raising SIGPIPE.
    m_iDescriptor = ::socket(m_iFamily, m_iType | SOCK_CLOEXEC, m_iProtocol);
    return m_iDescriptor != -1 || Fail("socket");
}

bool Socket::Bind(const Address& address)
{
    m_LocalAddress = address;
    return Bind();
}

bool Socket::Bind()
{
    sockaddr_storage native;
    const socklen_t length = ToNative(m_LocalAddress, native);
    if (::bind(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), length) != 0)
        return Fail("bind");
    // Set only on success; once set, SetAddress no longer changes the local address.
    m_bBound = true;
    return true;
}

bool Socket::Shutdown(ShutdownMode mode)
{
    return ::shutdown(m_iDescriptor, mode) == 0 || Fail("shutdown");
}

bool Socket::Close()
{
    m_bBound = false;
    if (m_iDescriptor == -1)
        return true;
    // The descriptor is cleared before closing, so even a failed close leaves the socket without
    // one and a second Close returns true.
    const int descriptor = m_iDescriptor;
    m_iDescriptor = -1;
    return ::close(descriptor) == 0 || Fail("close");
}

void Socket::SetStyle(int family, int type, int protocol)
{
    m_iFamily = family;
    m_iType = type;
    m_iProtocol = protocol;
}

bool Socket::GetAddress(Address& address, int& descriptor)
{
    descriptor = m_iDescriptor;
    sockaddr_storage native {};
    socklen_t length = sizeof native;
    if (::getsockname(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), &length) != 0)
        return Fail("getsockname");
    address = FromNative(reinterpret_cast<sockaddr*>(&native));
    if (address.mFamily == kFamilyIPv4 && address.mAddress == 0)
        address.mAddress = FirstInterfaceAddress();
    return true;
}

bool Socket::GetAddress(Address& address)
{
    int descriptor;
    return GetAddress(address, descriptor);
}

void Socket::SetAddress(const Address& address)
{
    if (!m_bBound)
        m_LocalAddress = address;
}

bool Socket::GetPeerAddress(Address& address, int& descriptor)
{
    descriptor = m_iDescriptor;
    sockaddr_storage native {};
    socklen_t length = sizeof native;
    if (::getpeername(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), &length) != 0)
        return Fail("getpeername");
    address = FromNative(reinterpret_cast<sockaddr*>(&native));
    return true;
}

bool Socket::GetPeerAddress(Address& address)
{
    int descriptor;
    return GetPeerAddress(address, descriptor);
}

bool Socket::PollFor(short events, int timeoutMs)
{
    pollfd entry {m_iDescriptor, events, 0};
    // Any negative timeout waits without limit; zero checks without waiting.
    const int n = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    // A timeout (n == 0) returns false without recording an error; only a failed poll records one.
    if (n < 0)
        return Fail("poll");
    // An error or hang-up is reported as ready: the next call returns it.
    return n > 0 && (entry.revents & (events | POLLERR | POLLHUP)) != 0;
}

int Socket::GetWaitingDataSize(int timeoutMs)
{
    if (!PollFor(POLLIN, timeoutMs))
        return -1;
    int bytes = 0;
    // FIONREAD gives the bytes queued to read; it can be 0 when readiness came from a hang-up.
    if (::ioctl(m_iDescriptor, FIONREAD, &bytes) != 0) {
        Fail("FIONREAD");
        return -1;
    }
    return bytes;
}

bool Socket::IsWaitingDataAvailable(int timeoutMs)
{
    return PollFor(POLLIN, timeoutMs);
}

bool Socket::IsWritable(int timeoutMs)
{
    return PollFor(POLLOUT, timeoutMs);
}

int Socket::IsReadableAndOrWritable(int types, int timeoutMs)
{
    int found = 0;
    // The two polls run one after another, so asking for both can wait up to twice timeoutMs; e.g.
    // types 3 with 100 ms may take 200 ms when neither side becomes ready.
    if ((types & kIOTypeWrite) != 0 && PollFor(POLLOUT, timeoutMs))
        found |= kIOTypeWrite;
    if ((types & kIOTypeRead) != 0 && PollFor(POLLIN, timeoutMs))
        found |= kIOTypeRead;
    return found;
}

bool Socket::IsConnected()
{
    sockaddr_storage native {};
    socklen_t length = sizeof native;
    // Connected means the host knows a peer; a failure here is an answer and is not recorded as an
    // error.
    return ::getpeername(m_iDescriptor, reinterpret_cast<sockaddr*>(&native), &length) == 0;
}

} // namespace Qorv::Sockets
