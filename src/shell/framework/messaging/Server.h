#pragma once
// The message dispatcher: handlers register for numeric ids; messages are
// sent (delivered at once to every handler of the id) or posted (queued with
// a reference-counted payload and delivered by ProcessQueue, once a frame on
// the main thread).
//
// Any thread may post. Handlers never run under a lock: a send copies the
// matching handler records first and then calls them, so a handler may send,
// post, add or remove handlers, or process the queue again (both locks are
// recursive). A handler added during a send misses that message; one removed
// during it still receives it.

#include "core/allocator/ICoreAllocator.h"
#include "core/thread/Futex.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/messaging/MessageQueue.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Qorv::Messaging {

struct HandlerInfo {
    IHandler* mHandler = nullptr;
    int mPriority = 0;
    bool mRefCounted = false;
};

class Server {
public:
    // Handlers of this id receive every sent message before those of its own id.
    static constexpr unsigned kWildcardId = 0xFFFFFFFF;
    // RemoveHandler's priority that matches any priority.
    static constexpr int kAnyPriority = -9999;
    // Records a send copies without allocating.
    static constexpr size_t kLocalRecordCount = 32;

    explicit Server(Allocator::ICoreAllocator* allocator);
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Init() { return true; }
    // Drops every registration and every queued message undelivered. True.
    bool Shutdown();

    // Within an id, records run by descending priority, newest first among
    // equals. A handler may be registered several times. Null is ignored.
    void AddHandler(IHandler* handler, unsigned id, bool refCounted, int priority);
    // Removes the first record of `handler` with `priority` (or any, with
    // kAnyPriority); false when none matched.
    bool RemoveHandler(IHandler* handler, unsigned id, int priority);

    // Synchronous; with a target only the target receives it. The payload's
    // count is not touched.
    void MessageSend(unsigned id, void* payload, IHandler* target = nullptr);
    // Queues the message, taking a reference to the payload and the target.
    // Every poster in this system uses priority 0 and no target.
    void MessagePost(
        unsigned id, IMessageRC* payload, int priority = 0, IHandlerRC* target = nullptr);
    // Delivers queued messages until the queue is empty, including those
    // posted meanwhile; returns how many it delivered.
    int ProcessQueue();

    uint64_t GetDispatchedCount() const { return mDispatchedCount.load(); }

private:
    using HandlerList = std::vector<HandlerInfo, Brisel::CoreStlAllocator<HandlerInfo>>;
    using HandlerTable = std::unordered_map<unsigned, HandlerList*, std::hash<unsigned>,
        std::equal_to<unsigned>, Brisel::CoreStlAllocator<std::pair<const unsigned, HandlerList*>>>;

    // A send's copy of the records: 32 inline, the allocator beyond.
    class RecordCopy;

    void SendThroughTable(unsigned id, void* payload);
    void CopyRecords(unsigned id, RecordCopy& copy);
    void FreeList(HandlerList* list);

    std::atomic<uint64_t> mDispatchedCount {0};
    Allocator::ICoreAllocator* mAllocator;
    MessageQueue mQueue;
    Thread::Futex mQueueLock {256};
    HandlerTable mTable;
    Thread::Futex mTableLock {256};
};

} // namespace Qorv::Messaging
