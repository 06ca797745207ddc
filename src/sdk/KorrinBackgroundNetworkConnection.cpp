/*
 * Holds an application background task for each run of the connection and ends it when the run
 * finishes; if the task expires first, the connection is cancelled.
 */
#include "sdk/KorrinBackgroundNetworkConnection.h"

#include "sdk/foundation/Application.h"

using Korrin::Foundation::Application;

void KorrinBackgroundNetworkConnection::beginStart()
{
    std::weak_ptr<KorrinNetworkConnection> weak = weak_from_this();
    m_taskIdentifier.store(Application::beginBackgroundTask([weak] {
        if (const auto connection = weak.lock())
            connection->cancel();
    }));
}

void KorrinBackgroundNetworkConnection::afterFinish()
{
    // The exchange ends the task only once, even if finish runs twice.
    const int task = m_taskIdentifier.exchange(Application::kInvalidBackgroundTask);
    if (task != Application::kInvalidBackgroundTask)
        Application::endBackgroundTask(task);
}
