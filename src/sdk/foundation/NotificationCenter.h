#pragma once
// Named notifications between the SDK's parts and the host. Observers are
// called on the thread that posts, in the order they were added, outside the
// centre's lock (an observer may post, add or remove). Thread-safe; an
// observer removed while another thread delivers to it may still receive
// that one delivery.

#include "sdk/foundation/Dictionary.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Korrin::Foundation {

struct Notification {
    std::string name;
    const void* object = nullptr; // the poster, or null
    Dictionary userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `observer` is a token (usually the observing object) for removal.
    void addObserver(const void* observer, const std::string& name, Callback callback);
    // Every observation of the token, or those of one name.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    // How many observations are there for the name.
    size_t observerCount(const std::string& name) const;

    void post(const Notification& notification);
    void post(const std::string& name, const void* object = nullptr, Dictionary userInfo = {});

private:
    struct Observation {
        const void* observer;
        std::string name;
        Callback callback;
        bool removed = false; // under the lock
    };

    void remove(const void* observer, const std::string* name);

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<Observation>> m_observations;
};

} // namespace Korrin::Foundation
