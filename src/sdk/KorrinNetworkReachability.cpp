#include "sdk/KorrinNetworkReachability.h"

#include "platform/net/DeviceFacts.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/MainQueue.h"
#include "sdk/foundation/NotificationCenter.h"

using namespace Platform::Net;

namespace {

constexpr uint32_t kLinkLocalNet = 0xA9FE0000u; // 169.254.0.0

// Writes an error under the title "Network", substituting text into the format's %s; text is empty
// by default.
void LogError(const char* format, const std::string& text = std::string())
{
    KorrinLog::getComponent()->writeWithTitle(
        KorrinLog::kLevelError, "Network", format, text.c_str());
}

} // namespace

KorrinNetworkReachability::KorrinNetworkReachability(uint32_t ipv4, bool localWiFi)
    : m_address(ipv4)
    , m_isLocalWiFiReachability(localWiFi)
{
}

KorrinNetworkReachability::~KorrinNetworkReachability()
{
    // Drops a watch still registered because stopNotifier was never called.
    if (m_watch != 0)
        DeviceFacts::Current().UnwatchReachability(m_watch);
}

std::shared_ptr<KorrinNetworkReachability> KorrinNetworkReachability::reachabilityWithHostName(
    const std::string& hostName)
{
    // The name is only checked for being non-empty; after that the object is the same as the
    // internet-connection one.
    if (hostName.empty()) {
        LogError("Invalid hostname for reachability check");
        return nullptr;
    }
    return createReachabilityWithAddress("0.0.0.0", false);
}

std::shared_ptr<KorrinNetworkReachability> KorrinNetworkReachability::reachabilityWithAddress(
    const std::string& address)
{
    if (address.empty()) {
        LogError("Invalid ip address for reachability check");
        return nullptr;
    }
    return createReachabilityWithAddress(address, false);
}

std::shared_ptr<KorrinNetworkReachability>
KorrinNetworkReachability::reachabilityForInternetConnection()
{
    return createReachabilityWithAddress("0.0.0.0", false);
}

std::shared_ptr<KorrinNetworkReachability> KorrinNetworkReachability::reachabilityForLocalWiFi()
{
    // With the local Wi-Fi flag set, statusFromFlags requires the direct flag as well.
    return createReachabilityWithAddress("169.254.0.0", true);
}

std::shared_ptr<KorrinNetworkReachability> KorrinNetworkReachability::createReachabilityWithAddress(
    const std::string& address, bool localWiFi)
{
    uint32_t ipv4 = 0;
    if (address == "169.254.0.0") {
        ipv4 = kLinkLocalNet;
    } else if (address != "0.0.0.0") {
        if (!DeviceFacts::ParseIPv4(address, ipv4)) {
            LogError("Failed to convert the IP address string into a sockaddr_in: %s", address);
            return nullptr;
        }
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<KorrinNetworkReachability>(
        new KorrinNetworkReachability(ipv4, localWiFi));
}

int KorrinNetworkReachability::statusFromFlags(uint32_t flags, bool localWiFi)
{
    // Example: Reachable|ConnectionRequired alone gives 0 despite the reachable bit.
    // Reachable|ConnectionRequired|ConnectionOnDemand gives 2. Adding IsWWAN turns either result
    // into 1.
    const bool reachable = (flags & kReachabilityReachable) != 0;
    if (localWiFi)
        return reachable && (flags & kReachabilityIsDirect) != 0 ? kReachableViaWiFi
                                                                 : kNotReachable;
    if (!reachable)
        return kNotReachable;
    int status = kNotReachable;
    if ((flags & kReachabilityConnectionRequired) == 0)
        status = kReachableViaWiFi;
    if ((flags & (kReachabilityConnectionOnDemand | kReachabilityConnectionOnTraffic)) != 0
        && (flags & kReachabilityInterventionRequired) == 0)
        status = kReachableViaWiFi;
    if ((flags & kReachabilityIsWWAN) != 0)
        status = kReachableViaWWAN;
    return status;
}

std::string KorrinNetworkReachability::flagText(uint32_t flags, bool localWiFi)
{
    // Each flag gives its letter or '-'. Flags with only Reachable set on an internet object give
    // "Reachability Flag Status: -R ------- internet".
    const auto bit = [flags](uint32_t flag, char c) { return (flags & flag) != 0 ? c : '-'; };
    std::string text = "Reachability Flag Status: ";
    text += bit(kReachabilityIsWWAN, 'W');
    text += bit(kReachabilityReachable, 'R');
    text += ' ';
    text += bit(kReachabilityTransientConnection, 't');
    text += bit(kReachabilityConnectionRequired, 'c');
    text += bit(kReachabilityConnectionOnTraffic, 'C');
    text += bit(kReachabilityInterventionRequired, 'i');
    text += bit(kReachabilityConnectionOnDemand, 'D');
    text += bit(kReachabilityIsLocalAddress, 'l');
    text += bit(kReachabilityIsDirect, 'd');
    text += localWiFi ? " localWifi" : " internet";
    return text;
}

void KorrinNetworkReachability::check()
{
    // The status is reset first, so a failed flag read leaves kNotReachable, which detection
    // treats as unreachable.
    m_status.store(kNotReachable);
    uint32_t flags = 0;
    if (!DeviceFacts::Current().ReachabilityFlags(m_address, flags)) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelError, this, "Get reachability flag failed");
        return;
    }
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelInfo, this, "%s\n", flagText(flags, m_isLocalWiFiReachability).c_str());
    m_status.store(statusFromFlags(flags, m_isLocalWiFiReachability));
}

// The facts call from their own thread; the notice is posted on the main one.
void KorrinNetworkReachability::startNotifier()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A second start keeps the existing watch.
    if (m_watch != 0)
        return;
    std::weak_ptr<KorrinNetworkReachability> weak = weak_from_this();
    // The device facts call from their own thread; the hop to the main queue and the weak pointer
    // mean an object already gone posts nothing.
    m_watch = DeviceFacts::Current().WatchReachability([weak] {
        Korrin::Foundation::MainQueue::async([weak] {
            if (const auto reachability = weak.lock())
                Korrin::Foundation::NotificationCenter::defaultCenter().post(
                    KORRIN_NOTIFICATION_NETWORK_REACHABILITY_CHANGE, reachability.get());
        });
    });
    // A zero token means no watch is held, so a later startNotifier tries again.
    if (m_watch == 0)
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelError, this, "Cannot configure network reachability callback!");
}

void KorrinNetworkReachability::stopNotifier()
{
    int watch = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        watch = m_watch;
        m_watch = 0;
    }
    if (watch == 0) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelError, this, "Stop network reacahbility notifier on invalid object");
        return;
    }
    DeviceFacts::Current().UnwatchReachability(watch);
}
