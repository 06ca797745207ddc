/*
 * Publishes this device's game through a discovery service. init reads the listening port and
 * calls startService. startService replaces any earlier service with a new one in the local
 * domain, under the game's service type, named by m_ServiceName (empty here) and announcing that
 * port.
 */
#include "net/NetService.h"

#include "net/NetBrowser.h"
#include "platform/net/StreamSocket.h"

#include <new>

NetService::NetService(const char16_t* hostPlayerName, const std::string& ruleSetName)
    : m_RuleSetName(ruleSetName)
{
    // At most 12 units are copied; the zeroed 13th unit keeps the name terminated.
    for (int i = 0; hostPlayerName != nullptr && i < kHostNameUnits && hostPlayerName[i] != u'\0';
         ++i)
        m_HostPlayerName[i] = hostPlayerName[i];
}

NetService::~NetService()
{
    destroyService();
}

void NetService::destroyService()
{
    if (m_pService == nullptr)
        return;
    m_pService->stop();
    delete m_pService;
    m_pService = nullptr;
}

int NetService::init(Qorv::Sockets::StreamSocket* listening)
{
    Qorv::Sockets::Address bound;
    m_usPort
        = listening != nullptr && listening->GetAddress(bound) ? bound.GetPortHost() : kUnknownPort;
    return startService();
}

int NetService::startService()
{
    m_Domain = "local";
    m_Type = NetBrowser::kServiceType;
    destroyService();
    m_pService = new (std::nothrow) Qorv::Bonjour::NetService();
    // An allocation failure still returns 1 and leaves no service.
    if (m_pService == nullptr)
        return 1;
    m_pService->initWithType(m_Type, m_ServiceName, m_usPort);
    m_pService->setDelegate(this);
    m_pService->publish();
    return 1;
}
