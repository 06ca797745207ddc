#pragma once
// The component that sends the service platform's JSON requests. Not built
// yet: registered in its place among the built-ins, it keeps the requests
// handed to it (with their completions, which it never calls).

#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLogSource.h"
#include "sdk/KorrinTessaroRequest.h"

#include <mutex>
#include <utility>
#include <vector>

class KorrinTessaroNetworkImpl final : public KorrinComponent, public KorrinLogSource {
public:
    static constexpr char kComponentId[] = "com.qorv.korrin.tessaronetwork";
    using Completion
        = std::function<void(const std::shared_ptr<KorrinTessaroNetworkConnectionHandle>&)>;
    using Sent = std::pair<std::shared_ptr<KorrinTessaroRequest>, Completion>;

    // For requests whose base URL the preparation callback fills in.
    void sendRequest(std::shared_ptr<KorrinTessaroRequest> request, Completion completion)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_sent.emplace_back(std::move(request), std::move(completion));
    }
    std::vector<Sent> sentRequests() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sent;
    }

    std::string getComponentId() const override { return kComponentId; }
    std::string getLogSourceTitle() const override { return "TessaroNetwork"; }

private:
    mutable std::mutex m_lock;
    std::vector<Sent> m_sent;
};
