#pragma once
// The application as the SDK sees it: its state, told by the host, and the
// names of the notifications the host posts on the default notification
// centre for the application's events, with the keys of the launch options
// (the did-finish-launching notification's user information).

#include <atomic>
#include <cstddef>
#include <functional>

namespace Korrin::Foundation {

inline constexpr char UIApplicationDidFinishLaunchingNotification[]
    = "UIApplicationDidFinishLaunchingNotification";
inline constexpr char UIApplicationDidEnterBackgroundNotification[]
    = "UIApplicationDidEnterBackgroundNotification";
inline constexpr char UIApplicationWillEnterForegroundNotification[]
    = "UIApplicationWillEnterForegroundNotification";
inline constexpr char UIApplicationWillResignActiveNotification[]
    = "UIApplicationWillResignActiveNotification";
inline constexpr char UIApplicationDidBecomeActiveNotification[]
    = "UIApplicationDidBecomeActiveNotification";
inline constexpr char UIApplicationWillTerminateNotification[]
    = "UIApplicationWillTerminateNotification";

// The payload of the push that launched the application (a dictionary).
inline constexpr char UIApplicationLaunchOptionsRemoteNotificationKey[]
    = "UIApplicationLaunchOptionsRemoteNotificationKey";
// The user information of the local notification that launched it.
inline constexpr char UIApplicationLaunchOptionsLocalNotificationKey[]
    = "UIApplicationLaunchOptionsLocalNotificationKey";
// The URL the application was opened with (a text).
inline constexpr char UIApplicationLaunchOptionsURLKey[] = "UIApplicationLaunchOptionsURLKey";

class Application {
public:
    enum State { kStateActive = 0, kStateInactive = 1, kStateBackground = 2 };

    // Inactive until the host says otherwise. Thread-safe.
    static State applicationState() { return s_state.load(); }
    static void setApplicationState(State state) { s_state.store(state); }

    // Background tasks: work that may go on for a while after the
    // application left the foreground, until its owner ends it or the host
    // expires it (then its expiry handler runs, on the expiring thread). This
    // host never suspends the process, so only tests expire tasks.
    static constexpr int kInvalidBackgroundTask = 0;
    static int beginBackgroundTask(std::function<void()> expiry);
    static void endBackgroundTask(int task);
    static size_t backgroundTaskCount();
    static void expireBackgroundTasks();

private:
    static inline std::atomic<State> s_state {kStateInactive};
};

} // namespace Korrin::Foundation
