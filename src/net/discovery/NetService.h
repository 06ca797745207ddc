#pragma once
// A discovery service record: either this device's published game (local),
// answering every query for its type, or a service the browser heard of.

#include "core/thread/ThreadTime.h"
#include "net/discovery/NetServiceBase.h"

#include <cstdint>
#include <string>

namespace Qorv::Bonjour {

class NetService;

class NetServiceDelegate {
public:
    virtual ~NetServiceDelegate() = default;
    // The error argument is always null.
    virtual void netServiceDidNotResolve(NetService* service, void* error) = 0;
    virtual void netServiceDidResolveAddress(NetService* service) = 0;
    virtual void netServiceDidNotPublish(NetService* service, void* error) = 0;
};

class NetService : public NetServiceBase {
public:
    NetService();
    ~NetService() override;

    // Makes this the local service of `type` named `name` on TCP `port`;
    // 0, or -1 (nothing stored) when the type or the name holds the
    // separator '|', which the record could not carry.
    int initWithType(const std::string& type, const std::string& name, uint16_t port);
    // Makes this a service heard of: the record split at its first three
    // separators (the host name, last, may hold more) and the sender's
    // address with the record's port. 0, or -1 when the record has fewer
    // than three separators or no valid port (the service then does not resolve).
    int initExternalServiceWithString(const std::string& record, const Sockets::IPAddress& address);
    // The host name and port of a record, split as above; false when it has
    // fewer than three separators or no valid port.
    static bool splitRecord(const std::string& record, std::string* type, std::string* name,
        uint16_t& port, std::string& hostName);
    // Tells the delegate whether the record, host name and address are all known.
    void resolveWithTimeout(double seconds);
    // Starts answering queries (local, resolved services only; otherwise the
    // delegate hears netServiceDidNotPublish).
    void publish();

    void setDelegate(NetServiceDelegate* delegate) { m_pDelegate = delegate; }
    void setPingTime(const Thread::ThreadTime& time) { m_PingTime = time; }
    const Thread::ThreadTime& getPingTime() const { return m_PingTime; }
    const std::string& getType() const { return m_Type; }
    const std::string& getName() const { return m_Name; }
    const std::string& getServiceHostName() const { return m_HostName; }
    uint16_t getPort() const { return m_usPort; }
    // The host's IPv4 address with the service's port.
    const Sockets::IPAddress& getAddress() const { return m_Address; }
    bool isLocal() const { return m_bLocal; }
    bool isResolved() const { return m_bResolved; }
    const std::string& getRecord() const { return m_Record; }
    bool isReported() const { return m_bReported; }
    void setReported(bool reported) { m_bReported = reported; }

    void _threadFunc() override;

private:
    void answer(const Sockets::Address& to);

    std::string m_Type;
    std::string m_Name;
    std::string m_HostName;
    uint16_t m_usPort = 0;
    Sockets::IPAddress m_Address;
    NetServiceDelegate* m_pDelegate = nullptr;
    Thread::ThreadTime m_PingTime {};
};

} // namespace Qorv::Bonjour
