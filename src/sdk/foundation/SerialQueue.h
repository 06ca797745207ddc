#pragma once
// A queue of work run one item at a time, in order, on a thread of its own.
// Any thread may post. Destroying the queue runs what was posted, then ends
// its thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Korrin::Foundation {

class SerialQueue {
public:
    // `name` names the thread (cut to 15 characters).
    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Runs the work on the queue after what was posted before and waits for
    // it; on the queue's own thread it runs at once.
    void sync(const std::function<void()>& work);
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    const std::string m_name;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Korrin::Foundation
