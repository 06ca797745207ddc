/*
 * Keeps the background tasks in one process-wide map from task number to expiry handler, guarded
 * by a mutex.
 */
#include "sdk/foundation/Application.h"

#include <map>
#include <mutex>
#include <vector>

namespace Korrin::Foundation {

namespace {

struct Tasks {
    std::mutex lock;
    std::map<int, std::function<void()>> expiries;
    // Numbers start after kInvalidBackgroundTask, so the first task is 1 and no valid task is 0.
    int last = Application::kInvalidBackgroundTask;
};

Tasks& BackgroundTasks()
{
    static Tasks tasks;
    return tasks;
}

} // namespace

int Application::beginBackgroundTask(std::function<void()> expiry)
{
    Tasks& tasks = BackgroundTasks();
    std::lock_guard<std::mutex> guard(tasks.lock);
    const int task = ++tasks.last;
    tasks.expiries[task] = std::move(expiry);
    return task;
}

void Application::endBackgroundTask(int task)
{
    Tasks& tasks = BackgroundTasks();
    std::lock_guard<std::mutex> guard(tasks.lock);
    // Ending an unknown or already expired task does nothing.
    tasks.expiries.erase(task);
}

size_t Application::backgroundTaskCount()
{
    Tasks& tasks = BackgroundTasks();
    std::lock_guard<std::mutex> guard(tasks.lock);
    return tasks.expiries.size();
}

void Application::expireBackgroundTasks()
{
    std::vector<std::function<void()>> expiries;
    {
        Tasks& tasks = BackgroundTasks();
        std::lock_guard<std::mutex> guard(tasks.lock);
        // Handlers are moved out and the map is emptied under the lock, then they run after it is
        // released. A handler may therefore begin or end tasks without deadlocking on this
        // non-recursive mutex; empty handlers are skipped.
        for (auto& entry : tasks.expiries)
            expiries.push_back(std::move(entry.second));
        tasks.expiries.clear();
    }
    for (auto& expiry : expiries) {
        if (expiry)
            expiry();
    }
}

} // namespace Korrin::Foundation
