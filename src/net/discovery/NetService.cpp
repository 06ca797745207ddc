/*
 * Publishes this device's game as a text record, answers discovery queries for it, and splits
 * records heard from other devices. A record joins type, name, port and host name with kSeparator.
 * initWithType builds the local record, and initExternalServiceWithString parses a heard record
 * with splitRecord. publish opens a broadcast socket bound to the group address and starts a
 * thread that, under m_Mutex, reads waiting datagrams, answers queries for the type, and then
 * idles.
 */
#include "net/discovery/NetService.h"

#include "core/trace/TracePoint.h"
#include "platform/net/DatagramSocket.h"

#include <cstdlib>
#include <cstring>

namespace Qorv::Bonjour {

namespace {

constexpr int kReceiveTimeoutMs = 50;
constexpr int kIdleMs = 60;
// A flood of datagrams cannot keep the responder (and its mutex) in one cycle.
constexpr int kMostPerCycle = 64;

bool holdsSeparator(const std::string& text)
{
    return text.find(kSeparator) != std::string::npos;
}

// "1" to "65535" in decimal, else 0.
uint16_t parsePort(const std::string& text)
{
    // Digits only and at most five of them, so "+80" or " 80" are refused before strtol; "70000"
    // passes this check and fails the range test.
    if (text.empty() || text.size() > 5
        || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long port = std::strtol(text.c_str(), nullptr, 10);
    return port > 0 && port <= 0xFFFF ? uint16_t(port) : 0;
}

} // namespace

NetService::NetService()
{
    m_eState = kStateIdle;
    m_Address = Sockets::IPAddress();
}

NetService::~NetService()
{
    stop();
}

int NetService::initWithType(const std::string& type, const std::string& name, uint16_t port)
{
    if (holdsSeparator(type) || holdsSeparator(name)) {
        QORV_TRACE_ERROR("Net", "a service type or name may not hold '|'");
        return -1;
    }
    m_Type = type;
    m_Name = name;
    m_usPort = port;
    m_HostName = m_HostNameBase;
    m_Address = m_AddressHost;
    m_Address.SetPortHost(port);
    m_Record
        = type + kSeparator + name + kSeparator + std::to_string(port) + kSeparator + m_HostName;
    // Capped at kDatagramSize - 1 bytes, so the zero-filled datagram in answer always ends in a
    // zero byte.
    if (m_Record.size() > size_t(kDatagramSize - 1))
        m_Record.resize(size_t(kDatagramSize - 1));
    m_bLocal = true;
    m_bResolved = true;
    return 0;
}

bool NetService::splitRecord(const std::string& record, std::string* type, std::string* name,
    uint16_t& port, std::string& hostName)
{
    size_t cut[3];
    size_t from = 0;
    // Each separator is searched for after the previous one: "game|room|4000|host|x" gives type
    // "game", name "room", port 4000 and host name "host|x".
    for (size_t& at : cut) {
        at = record.find(kSeparator, from);
        if (at == std::string::npos)
            return false;
        from = at + 1;
    }
    if (type != nullptr)
        *type = record.substr(0, cut[0]);
    if (name != nullptr)
        *name = record.substr(cut[0] + 1, cut[1] - cut[0] - 1);
    port = parsePort(record.substr(cut[1] + 1, cut[2] - cut[1] - 1));
    hostName = record.substr(cut[2] + 1);
    return port != 0;
}

int NetService::initExternalServiceWithString(
    const std::string& record, const Sockets::IPAddress& address)
{
    m_bLocal = false;
    m_bResolved = false;
    m_Record = record;
    m_usPort = 0;
    const bool ok = splitRecord(record, &m_Type, &m_Name, m_usPort, m_HostName);
    m_Address = address;
    m_Address.SetPortHost(m_usPort);
    // On -1 the fields and address are still stored, with port 0, so a later resolveWithTimeout
    // reports not resolved.
    return ok ? 0 : -1;
}

void NetService::resolveWithTimeout(double)
{
    if (m_bResolved)
        return;
    // The timeout is unused: the outcome depends only on what is already stored.
    const bool known = !m_Record.empty() && !m_HostName.empty() && m_usPort != 0
        && !(m_Address == Sockets::IPAddress());
    if (known) {
        m_bResolved = true;
        if (m_pDelegate != nullptr)
            m_pDelegate->netServiceDidResolveAddress(this);
    } else if (m_pDelegate != nullptr) {
        m_pDelegate->netServiceDidNotResolve(this, nullptr);
    }
}

void NetService::publish()
{
    if (!m_bLocal || !m_bResolved) {
        if (m_pDelegate != nullptr)
            m_pDelegate->netServiceDidNotPublish(this, nullptr);
        return;
    }
    if (m_eState == kStatePublishing)
        stop();
    m_pSocket = makeSocket();
    if (m_pSocket != nullptr) {
        m_pSocket->SetBroadcastOption(true);
        m_pSocket->SetReuseAddressOption(true);
        m_pSocket->SetReceiveTimeoutOption(kReceiveTimeoutMs);
        m_pSocket->AddMulticastMembership(groupAddress(), true);
        m_pSocket->Bind(groupAddress());
    }
    m_bRunning = true;
    m_eState = kStatePublishing;
    // If the thread cannot start, the state and the socket are rolled back.
    if (!_ThreadStart(&netService, this)) {
        m_bRunning = false;
        m_eState = kStateIdle;
        releaseSocket(m_pSocket);
    }
}

void NetService::answer(const Sockets::Address& to)
{
    Sockets::DatagramSocket* reply = makeSocket();
    if (reply == nullptr)
        return;
    // Sent from the advertised port, so the answer's source is the game.
    reply->SetReuseAddressOption(true);
    reply->Bind(m_Address);
    char datagram[kDatagramSize] = {};
    std::memcpy(datagram, m_Record.data(), m_Record.size());
    reply->Write(datagram, kDatagramSize, to, 0);
    releaseSocket(reply);
}

void NetService::_threadFunc()
{
    while (m_bRunning) {
        m_Mutex.Lock();
        // Two queries of one browser cycle get one answer.
        uint32_t lastSender = 0;
        bool heardAny = false;
        char buffer[kDatagramSize + 1];
        Sockets::Address from;
        int n;
        for (int count = 0; count < kMostPerCycle && (n = receive(buffer, from)) >= 0; ++count) {
            // Consecutive datagrams from one sender after its first are skipped, though they still
            // count toward kMostPerCycle.
            if (heardAny && from.mAddress == lastSender)
                continue;
            // Only full-size datagrams from another host whose text matches the service type are
            // answered.
            if (n == kDatagramSize && from.mAddress != m_AddressHost.mAddress && m_Type == buffer)
                answer(from);
            lastSender = from.mAddress;
            heardAny = true;
        }
        // Released before idling, so other users of the mutex can take it between cycles.
        m_Mutex.Unlock();
        if (m_bRunning)
            _ThreadWait(kIdleMs);
    }
}

} // namespace Qorv::Bonjour
