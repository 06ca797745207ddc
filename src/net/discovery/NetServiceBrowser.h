#pragma once
// Looks for services of one type: queries the group about every 20 ms,
// collects the answers and tells its delegate when a service is found (after
// its second answer) or lost (a second after its last answer).

#include "net/discovery/NetService.h"

#include <vector>

namespace Qorv::Bonjour {

class NetServiceBrowser;

// Called on the browser's thread with its mutex held: a delegate must not
// call back into the browser. moreComing is always false.
class NetServiceBrowserDelegate {
public:
    virtual ~NetServiceBrowserDelegate() = default;
    virtual void netServiceBrowserDidFindService(
        NetServiceBrowser* browser, NetService* service, bool moreComing)
        = 0;
    virtual void netServiceBrowserWillSearch(NetServiceBrowser* browser) = 0;
    virtual void netServiceBrowserDidRemoveService(
        NetServiceBrowser* browser, NetService* service, bool moreComing)
        = 0;
};

class NetServiceBrowser : public NetServiceBase {
public:
    // Services a browser keeps at most; answers about further ones are ignored.
    static constexpr size_t kMostServices = 32;

    NetServiceBrowser();
    ~NetServiceBrowser() override;

    // Starts searching; 0.
    int searchForServicesOfType(const std::string& type);
    void setDelegate(NetServiceBrowserDelegate* delegate) { m_pDelegate = delegate; }

    void _threadFunc() override;

private:
    void query();
    void readAnswers();
    void take(const std::string& record, const Sockets::Address& from);
    void report();
    void removeAll();

    std::vector<NetService*> m_Services;
    NetServiceBrowserDelegate* m_pDelegate = nullptr;
    int64_t m_iLastReportMs = 0;
};

} // namespace Qorv::Bonjour
