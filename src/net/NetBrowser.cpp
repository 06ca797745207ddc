/*
 * Keeps the list of hosts reported by a discovery browser. init creates the browser, replacing any
 * earlier one, and starts the search. The browser callbacks add or remove entries and tell the
 * connection callback, all under m_Mutex. The getters copy values under the same lock.
 */
#include "net/NetBrowser.h"

#include <new>

NetBrowser::NetBrowser(const std::string& ruleSetName)
    : m_RuleSetName(ruleSetName)
{
}

NetBrowser::~NetBrowser()
{
    if (m_pBrowser != nullptr) {
        m_pBrowser->stop();
        delete m_pBrowser;
    }
}

int NetBrowser::init()
{
    // Calling init again stops and replaces the earlier browser.
    if (m_pBrowser != nullptr) {
        m_pBrowser->stop();
        delete m_pBrowser;
    }
    m_pBrowser = new (std::nothrow) Qorv::Bonjour::NetServiceBrowser();
    if (m_pBrowser == nullptr)
        return 0;
    m_pBrowser->setDelegate(this);
    // A nonzero result or any state other than browsing counts as failure: the browser is freed
    // and init returns 0.
    if (m_pBrowser->searchForServicesOfType(kServiceType) != 0
        || m_pBrowser->getState() != Qorv::Bonjour::NetServiceBase::kStateBrowsing) {
        delete m_pBrowser;
        m_pBrowser = nullptr;
        return 0;
    }
    return 1;
}

void NetBrowser::setConnectionCallback(ConnectionCallback callback, void* userData)
{
    m_Mutex.Lock();
    m_pCallback = callback;
    m_pUserData = userData;
    m_Mutex.Unlock();
}

std::string NetBrowser::getServiceName(int index)
{
    m_Mutex.Lock();
    std::string name = index >= 0 && index < m_iCount ? m_Entries[index].m_HostName : std::string();
    m_Mutex.Unlock();
    return name;
}

Qorv::Sockets::IPAddress NetBrowser::getServiceSocketInfo(int index)
{
    m_Mutex.Lock();
    Qorv::Sockets::IPAddress address
        = index >= 0 && index < m_iCount ? m_Entries[index].m_Address : Qorv::Sockets::IPAddress();
    m_Mutex.Unlock();
    return address;
}

int NetBrowser::getCount()
{
    m_Mutex.Lock();
    const int count = m_iCount;
    m_Mutex.Unlock();
    return count;
}

void NetBrowser::netServiceBrowserDidFindService(
    Qorv::Bonjour::NetServiceBrowser*, Qorv::Bonjour::NetService* service, bool)
{
    m_Mutex.Lock();
    const Qorv::Sockets::IPAddress& address = service->getAddress();
    // Past 10 hosts the entry is not stored, yet the callback still hears of the host.
    if (m_iCount < kMaxHosts)
        m_Entries[m_iCount++] = {address, service->getServiceHostName()};
    if (m_pCallback != nullptr)
        m_pCallback(m_pUserData, address.mAddress, address.GetPortHost(), true);
    m_Mutex.Unlock();
}

void NetBrowser::netServiceBrowserWillSearch(Qorv::Bonjour::NetServiceBrowser*) { }

void NetBrowser::netServiceBrowserDidRemoveService(
    Qorv::Bonjour::NetServiceBrowser*, Qorv::Bonjour::NetService* service, bool)
{
    m_Mutex.Lock();
    const Qorv::Sockets::IPAddress& address = service->getAddress();
    // Removes the first entry with this address and shifts later ones down: removing entry 1 of 3
    // moves entry 2 to slot 1 and clears slot 2.
    for (int i = 0; i < m_iCount; ++i) {
        if (!(m_Entries[i].m_Address == address))
            continue;
        for (int k = i + 1; k < m_iCount; ++k)
            m_Entries[k - 1] = m_Entries[k];
        m_Entries[--m_iCount] = Entry();
        break;
    }
    // The callback is called even when no stored entry matched.
    if (m_pCallback != nullptr)
        m_pCallback(m_pUserData, address.mAddress, address.GetPortHost(), false);
    m_Mutex.Unlock();
}
