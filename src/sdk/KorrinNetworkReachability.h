#pragma once
// Whether an address can be reached, from the device's reachability flags:
// 0 not reachable, 1 through the wide-area (cellular) network, 2 through a
// local network (a wired link counts as one). The status is recomputed by
// check; changes of the device's interfaces and routes are announced, once
// the notifier runs, by KORRIN_NOTIFICATION_NETWORK_REACHABILITY_CHANGE
// with this object as sender, posted on the main thread.

#include "sdk/KorrinLogSource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

inline constexpr char KORRIN_NOTIFICATION_NETWORK_REACHABILITY_CHANGE[]
    = "com.qorv.korrin.notification.networkReachbilityChanged";

class KorrinNetworkReachability final
    : public KorrinLogSource,
      public std::enable_shared_from_this<KorrinNetworkReachability> {
public:
    enum Status { kNotReachable = 0, kReachableViaWWAN = 1, kReachableViaWiFi = 2 };

    // Null (logged) for an empty name or address, or one that does not parse.
    // A host name stands for the internet at large (names are not looked up).
    static std::shared_ptr<KorrinNetworkReachability> reachabilityWithHostName(
        const std::string& hostName);
    static std::shared_ptr<KorrinNetworkReachability> reachabilityWithAddress(
        const std::string& address);
    static std::shared_ptr<KorrinNetworkReachability> reachabilityForInternetConnection();
    static std::shared_ptr<KorrinNetworkReachability> reachabilityForLocalWiFi();

    ~KorrinNetworkReachability() override;

    void check();
    // On the main thread; failures are logged.
    void startNotifier();
    void stopNotifier();
    int status() const { return m_status.load(); }
    bool isLocalWiFi() const { return m_isLocalWiFiReachability; }

    // The status the flags give for an ordinary or the local Wi-Fi object.
    static int statusFromFlags(uint32_t flags, bool localWiFi);
    // "Reachability Flag Status: WR tcCiDld internet" as the check logs it.
    static std::string flagText(uint32_t flags, bool localWiFi);

    std::string getLogSourceTitle() const override { return "Network"; }

private:
    KorrinNetworkReachability(uint32_t ipv4, bool localWiFi);
    static std::shared_ptr<KorrinNetworkReachability> createReachabilityWithAddress(
        const std::string& address, bool localWiFi);

    const uint32_t m_address; // host byte order
    const bool m_isLocalWiFiReachability;
    std::mutex m_lock;
    int m_watch = 0; // the device facts' token while the notifier runs
    std::atomic<int> m_status {kNotReachable};
};
