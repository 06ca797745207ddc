/*
 * Keeps observations as shared records in a vector under one mutex. post copies the matching
 * records under the lock, then calls each one outside it. Before each call it rechecks a removed
 * flag that remove sets before erasing, so a record removed during delivery is skipped if the
 * removal came first.
 */
#include "sdk/foundation/NotificationCenter.h"

#include <algorithm>

namespace Korrin::Foundation {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(
    const void* observer, const std::string& name, Callback callback)
{
    if (!callback)
        return;
    // Built before the lock is taken, so the allocation and the callback's move happen outside it.
    auto observation
        = std::make_shared<Observation>(Observation {observer, name, std::move(callback)});
    std::lock_guard<std::mutex> guard(m_lock);
    // Duplicates are not merged: adding the same token and name twice gives two calls per post.
    m_observations.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(const void* observer)
{
    remove(observer, nullptr);
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    remove(observer, &name);
}

void NotificationCenter::remove(const void* observer, const std::string* name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A null name matches every observation of the token.
    auto matches = [&](const std::shared_ptr<Observation>& observation) {
        return observation->observer == observer && (name == nullptr || observation->name == *name);
    };
    // The flag is set first, so a post that already holds a copy of the record sees it and skips
    // the call.
    for (const auto& observation : m_observations) {
        if (matches(observation))
            observation->removed = true;
    }
    m_observations.erase(std::remove_if(m_observations.begin(), m_observations.end(), matches),
        m_observations.end());
}

size_t NotificationCenter::observerCount(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Counts observations, not distinct tokens.
    return static_cast<size_t>(std::count_if(m_observations.begin(), m_observations.end(),
        [&](const auto& observation) { return observation->name == name; }));
}

void NotificationCenter::post(const Notification& notification)
{
    // The shared pointers keep each record alive even if remove erases it while delivery runs.
    std::vector<std::shared_ptr<Observation>> receivers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& observation : m_observations) {
            if (observation->name == notification.name)
                receivers.push_back(observation);
        }
    }
    for (const auto& observation : receivers) {
        bool removed = false;
        {
            // The flag is read per receiver. Another thread can set it just after this read, which
            // is the one late delivery the header allows.
            std::lock_guard<std::mutex> guard(m_lock);
            removed = observation->removed;
        }
        if (!removed)
            observation->callback(notification);
    }
}

void NotificationCenter::post(const std::string& name, const void* object, Dictionary userInfo)
{
    post(Notification {name, object, std::move(userInfo)});
}

} // namespace Korrin::Foundation
