// The message dispatcher against plain calls. Send: one synchronous message
// to 1, 10 and 100 handlers, beside a loop of virtual calls on the same
// handlers (the ratio is the dispatch overhead). Post: posting a payload and
// draining the queue, beside pushing and popping the same pointer through a
// mutex-guarded std::deque (the ratio is the queue's cost per message).

#include "shell/framework/message/Message.h"
#include "shell/framework/messaging/Server.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <mutex>
#include <vector>

namespace {

using Qorv::Allocator::ICoreAllocator;
using Qorv::Messaging::IHandler;
using Qorv::Messaging::Server;

// Does minimal work: it adds the id, plus 1 when there is a payload, so every delivered message
// changes mSum.
class Counter : public IHandler {
public:
    bool HandleMessage(unsigned id, void* payload) override
    {
        mSum += id + (payload != nullptr);
        return true;
    }
    uint64_t mSum = 0;
};

// The one message id that every handler registers for.
constexpr unsigned kId = 0x10;

void BM_Send(benchmark::State& state)
{
    Server server(ICoreAllocator::GetDefaultAllocator());
    // All n handlers register for kId, so each MessageSend reaches every one of them; items are
    // counted per send, not per handler call.
    std::vector<Counter> handlers(size_t(state.range(0)));
    for (Counter& handler : handlers)
        server.AddHandler(&handler, kId, false, 0);
    for (auto _ : state)
        server.MessageSend(kId, nullptr);
    // Reading a sum after the timed loop keeps the handler calls observable, so they cannot be
    // optimised away.
    benchmark::DoNotOptimize(handlers.front().mSum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Send)->Arg(1)->Arg(10)->Arg(100);

void BM_DirectCalls(benchmark::State& state)
{
    std::vector<Counter> handlers(size_t(state.range(0)));
    std::vector<IHandler*> table;
    for (Counter& handler : handlers)
        table.push_back(&handler);
    for (auto _ : state) {
        // One virtual call per handler per iteration; ClobberMemory forces the mSum writes to
        // happen in every iteration.
        for (IHandler* handler : table)
            handler->HandleMessage(kId, nullptr);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(handlers.front().mSum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectCalls)->Arg(1)->Arg(10)->Arg(100);

void BM_PostAndProcess(benchmark::State& state)
{
    ICoreAllocator* allocator = ICoreAllocator::GetDefaultAllocator();
    Server server(allocator);
    Counter handler;
    server.AddHandler(&handler, kId, false, 0);
    const int batch = int(state.range(0));
    // Each iteration posts batch messages and drains them with ProcessQueue, and items are counted
    // per message.
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            server.MessagePost(
                kId, Qorv::Brisel::NewMessage<Qorv::Brisel::MessageToggle>(allocator), 0);
        server.ProcessQueue();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndProcess)->Arg(1)->Arg(100);

void BM_MutexDeque(benchmark::State& state)
{
    ICoreAllocator* allocator = ICoreAllocator::GetDefaultAllocator();
    std::mutex lock;
    std::deque<Qorv::Brisel::MessageToggle*> queue;
    Counter handler;
    const int batch = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            auto* message = Qorv::Brisel::NewMessage<Qorv::Brisel::MessageToggle>(allocator);
            // This takes the queue's reference; the Release after the handler runs drops it.
            message->AddRef();
            // The lock is taken for each push, as it would be for a poster on another thread.
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(message);
        }
        for (;;) {
            Qorv::Brisel::MessageToggle* message = nullptr;
            {
                // The lock is held only to pop, and the handler runs outside it.
                std::lock_guard<std::mutex> guard(lock);
                if (queue.empty())
                    break;
                message = queue.front();
                queue.pop_front();
            }
            handler.HandleMessage(kId, message);
            message->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MutexDeque)->Arg(1)->Arg(100);

} // namespace
