/*
 * Browser for one service type. searchForServicesOfType ends any earlier search, opens a broadcast
 * socket and starts the worker on browseService. Each cycle holds m_Mutex while it sends the query
 * twice, waits 20 ms, and reads up to 12 answers. take turns each answer into a NetService entry
 * or refreshes an existing one, and report, every 500 ms, tells the delegate of changes. When stop
 * clears m_bRunning, the loop ends and removeAll reports every entry as removed and deletes it.
 */
#include "net/discovery/NetServiceBrowser.h"

#include "net/discovery/DiscoveryClock.h"
#include "platform/net/DatagramSocket.h"

#include <cstring>
#include <memory>

namespace Qorv::Bonjour {

namespace {

// Socket receive timeout. receive itself polls with zero wait.
constexpr int kReceiveTimeoutMs = 100;
constexpr int kAnswerWaitMs = 20;
// Caps the reads per cycle, so a flood of answers cannot stretch the cycle that holds the mutex.
constexpr int kMostAnswersPerCycle = 12;
constexpr int64_t kReportEveryMs = 500;
// A service counts as present while its last answer is younger than this.
constexpr int64_t kHeardWithinMs = 1000;

} // namespace

NetServiceBrowser::NetServiceBrowser()
{
    // Starts idle rather than kStateBuilt.
    m_eState = kStateIdle;
}

NetServiceBrowser::~NetServiceBrowser()
{
    // stop must come first: the worker reads and deletes m_Services until it has ended.
    stop();
    for (NetService* s : m_Services)
        delete s;
}

int NetServiceBrowser::searchForServicesOfType(const std::string& type)
{
    // Ending an earlier search runs its removeAll, so the delegate hears of every old service's
    // removal before the new search begins.
    stop();
    // A null socket still lets the search start: query sends nothing and receive returns -1, so
    // each cycle only sleeps.
    m_pSocket = makeSocket();
    if (m_pSocket != nullptr) {
        m_pSocket->SetReuseAddressOption(true);
        m_pSocket->SetBroadcastOption(true);
        m_pSocket->SetReceiveTimeoutOption(kReceiveTimeoutMs);
        m_pSocket->Bind(m_AddressHost);
    }
    m_Record = type;
    m_eState = kStateBrowsing;
    // Set before the thread starts, or its loop would end at once.
    m_bRunning = true;
    if (m_pDelegate != nullptr)
        m_pDelegate->netServiceBrowserWillSearch(this);
    // On failure the search is undone, yet the result is still 0.
    if (!_ThreadStart(&browseService, this)) {
        m_bRunning = false;
        m_eState = kStateIdle;
        releaseSocket(m_pSocket);
    }
    return 0;
}

void NetServiceBrowser::_threadFunc()
{
    // With zero, the first report falls due once NowMs() reaches 500.
    m_iLastReportMs = 0;
    while (m_bRunning) {
        // The lock spans the whole cycle, including the 20 ms wait, and is dropped only between
        // cycles.
        m_Mutex.Lock();
        query();
        _ThreadWait(kAnswerWaitMs);
        readAnswers();
        if (m_pDelegate != nullptr && DiscoveryClock::NowMs() - m_iLastReportMs >= kReportEveryMs)
            report();
        m_Mutex.Unlock();
    }
    m_Mutex.Lock();
    removeAll();
    m_Mutex.Unlock();
}

void NetServiceBrowser::query()
{
    if (m_pSocket == nullptr)
        return;
    // Zero-filled, and at most 127 bytes are copied, so the type always ends with a zero byte. A
    // 200-character type is cut to 127.
    char datagram[kDatagramSize] = {};
    std::memcpy(datagram, m_Record.data(),
        m_Record.size() < size_t(kDatagramSize - 1) ? m_Record.size() : size_t(kDatagramSize - 1));
    // Two copies of the full 128-byte datagram.
    for (int i = 0; i < 2; ++i)
        m_pSocket->Write(datagram, kDatagramSize, groupAddress(), 0);
}

void NetServiceBrowser::readAnswers()
{
    char buffer[kDatagramSize + 1];
    Sockets::Address from;
    for (int i = 0; i < kMostAnswersPerCycle; ++i) {
        const int n = receive(buffer, from);
        if (n < 0)
            return;
        // Only full-size datagrams whose text starts with the searched type are taken. Passing
        // buffer builds a std::string that stops at the first zero byte, which drops the padding.
        if (n == kDatagramSize && std::strncmp(buffer, m_Record.c_str(), m_Record.size()) == 0)
            take(buffer, from);
    }
}

// One answer: refreshes the service it names, or lists a new one. A service
// is known by the sender's address and the advertised port.
void NetServiceBrowser::take(const std::string& record, const Sockets::Address& from)
{
    // Only the port and host name are needed; the type and name outputs are skipped with null.
    uint16_t port = 0;
    std::string hostName;
    if (!NetService::splitRecord(record, nullptr, nullptr, port, hostName))
        return;
    Sockets::IPAddress address;
    static_cast<Sockets::Address&>(address) = from;
    address.SetPortHost(port);
    for (auto it = m_Services.begin(); it != m_Services.end(); ++it) {
        NetService* known = *it;
        if (!(known->getAddress() == address))
            continue;
        if (known->getServiceHostName() == hostName) {
            known->setPingTime(DiscoveryClock::Now());
            return;
        }
        // Another host now answers from that address: the old entry goes
        // without a report.
        delete known;
        // erase invalidates the iterator, so the loop must end here.
        m_Services.erase(it);
        break;
    }
    // Checked after any removal above, so an entry replaced at the same address does not count
    // against the limit.
    if (m_Services.size() >= kMostServices)
        return;
    // The unique_ptr deletes the entry unless it resolves and is handed to the list.
    auto heard = std::make_unique<NetService>();
    heard->initExternalServiceWithString(record, address);
    heard->resolveWithTimeout(0);
    if (heard->isResolved())
        m_Services.push_back(heard.release());
}

void NetServiceBrowser::report()
{
    // One time for every entry in this pass.
    const int64_t now = DiscoveryClock::NowMs();
    for (NetService* s : m_Services) {
        // With a last answer at 10 000 ms: at 10 900 the service is recent, at 11 000 it is not.
        const bool recent = now - DiscoveryClock::ToMs(s->getPingTime()) < kHeardWithinMs;
        // The reported flag makes the delegate hear of each change once: found on becoming recent,
        // removed on going stale.
        if (recent && !s->isReported()) {
            m_pDelegate->netServiceBrowserDidFindService(this, s, false);
            s->setReported(true);
        } else if (!recent && s->isReported()) {
            m_pDelegate->netServiceBrowserDidRemoveService(this, s, false);
            s->setReported(false);
        }
    }
    m_iLastReportMs = now;
}

void NetServiceBrowser::removeAll()
{
    // Every entry is reported removed here, whether or not it was reported found.
    for (NetService* s : m_Services) {
        if (m_pDelegate != nullptr)
            m_pDelegate->netServiceBrowserDidRemoveService(this, s, false);
        delete s;
    }
    m_Services.clear();
}

} // namespace Qorv::Bonjour
