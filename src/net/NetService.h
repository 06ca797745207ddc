#pragma once
// Publishes this device's hosted game on the local network: the discovery
// record carries the game's service type, an empty name (other devices list
// the host by its device name) and the listening port.

#include "net/discovery/NetService.h"

#include <cstdint>
#include <string>

namespace Qorv::Sockets {
class StreamSocket;
}

class NetService : public Qorv::Bonjour::NetServiceDelegate {
public:
    static constexpr int kHostNameUnits = 12;
    static constexpr uint16_t kUnknownPort = 0xFFFF;

    // `hostPlayerName` (UTF-16, may be null): its first 12 units are kept.
    NetService(const char16_t* hostPlayerName, const std::string& ruleSetName);
    ~NetService() override;

    // Takes the port to announce from the listening socket (kUnknownPort when
    // its address cannot be read) and publishes; the result of startService.
    int init(Qorv::Sockets::StreamSocket* listening);
    // Publishes a new discovery service (replacing any earlier one); 1.
    int startService();

    uint16_t getPort() const { return m_usPort; }
    const std::string& getType() const { return m_Type; }
    const char16_t* getHostPlayerName() const { return m_HostPlayerName; }
    Qorv::Bonjour::NetService* getDiscoveryService() { return m_pService; }

    void netServiceDidNotResolve(Qorv::Bonjour::NetService*, void*) override { }
    void netServiceDidResolveAddress(Qorv::Bonjour::NetService*) override { }
    void netServiceDidNotPublish(Qorv::Bonjour::NetService*, void*) override { }

private:
    void destroyService();

    std::string m_Domain;
    std::string m_Type;
    std::string m_ServiceName;
    uint16_t m_usPort = kUnknownPort;
    char16_t m_HostPlayerName[kHostNameUnits + 1] = {};
    std::string m_RuleSetName;
    Qorv::Bonjour::NetService* m_pService = nullptr;
};
