#pragma once
// The list of hosted games found on the local network (up to 10 hosts, by
// the hosting device's name), kept from the discovery browser's reports.
// The browser reports on its own thread; the lists are read from the main
// thread; one mutex guards them.

#include "core/thread/Mutex.h"
#include "net/discovery/NetServiceBrowser.h"
#include "platform/net/IPAddress.h"

#include <cstdint>
#include <string>

class NetBrowser : public Qorv::Bonjour::NetServiceBrowserDelegate {
public:
    static constexpr int kMaxHosts = 10;
    // The game's service type.
    static constexpr const char* kServiceType = "_vantryclassic._tcp";

    // Told of every host found (found true) or lost (false): the IPv4 address
    // as stored (network order) and the port in host order.
    using ConnectionCallback = void (*)(void* userData, uint32_t ipv4, uint32_t port, bool found);

    explicit NetBrowser(const std::string& ruleSetName);
    ~NetBrowser() override;

    // Starts the search; 1 when it started, 0 otherwise.
    int init();
    void setConnectionCallback(ConnectionCallback callback, void* userData);

    // The host name of entry `index`, empty past the list.
    std::string getServiceName(int index);
    // The address of entry `index`, an empty IPv4 address past the list.
    Qorv::Sockets::IPAddress getServiceSocketInfo(int index);
    int getCount();

    void netServiceBrowserDidFindService(Qorv::Bonjour::NetServiceBrowser* browser,
        Qorv::Bonjour::NetService* service, bool moreComing) override;
    void netServiceBrowserWillSearch(Qorv::Bonjour::NetServiceBrowser* browser) override;
    void netServiceBrowserDidRemoveService(Qorv::Bonjour::NetServiceBrowser* browser,
        Qorv::Bonjour::NetService* service, bool moreComing) override;

private:
    struct Entry {
        Qorv::Sockets::IPAddress m_Address;
        std::string m_HostName;
    };

    Qorv::Bonjour::NetServiceBrowser* m_pBrowser = nullptr;
    Entry m_Entries[kMaxHosts];
    ConnectionCallback m_pCallback = nullptr;
    void* m_pUserData = nullptr;
    std::string m_RuleSetName;
    Qorv::Thread::Mutex m_Mutex;
    int m_iCount = 0;
};
