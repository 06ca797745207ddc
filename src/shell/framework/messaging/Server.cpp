/*
 * The dispatcher's registration, posting and queue draining. Registrations live in mTable, one
 * heap-allocated list per id, guarded by mTableLock. Posted messages live in mQueue, guarded by
 * mQueueLock. Neither lock is held while a handler runs, and every reference-counted handler,
 * payload or target gets one AddRef when it is stored. It gets a matching Release when the record
 * or entry is dropped.
 */
#include "shell/framework/messaging/Server.h"

#include "core/trace/TracePoint.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Messaging {

namespace {

// Scoped lock for the two Futex members, unlocked on every return path.
class LockGuard {
public:
    explicit LockGuard(Thread::Futex& lock)
        : mLock(lock)
    {
        mLock.Lock();
    }
    ~LockGuard() { mLock.Unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Thread::Futex& mLock;
};

} // namespace

Server::Server(Allocator::ICoreAllocator* allocator)
    : mAllocator(allocator)
    , mQueue(allocator)
    , mTable(Brisel::CoreStlAllocator<std::pair<const unsigned, HandlerList*>>(allocator))
{
}

Server::~Server()
{
    Shutdown();
}

// The table goes first, under its own lock, then the queue. Queued payloads and targets are
// released without being delivered.
bool Server::Shutdown()
{
    {
        LockGuard guard(mTableLock);
        for (auto& [id, list] : mTable) {
            for (const HandlerInfo& info : *list) {
                if (info.mRefCounted)
                    static_cast<IHandlerRC*>(info.mHandler)->Release();
            }
            FreeList(list);
        }
        mTable.clear();
    }
    LockGuard guard(mQueueLock);
    MessageQueue::Entry entry;
    while (mQueue.Pop(entry)) {
        if (entry.mPayload)
            entry.mPayload->Release();
        if (entry.mTarget)
            entry.mTarget->Release();
    }
    return true;
}

void Server::FreeList(HandlerList* list)
{
    Brisel::CoreDelete(mAllocator, list);
}

void Server::AddHandler(IHandler* handler, unsigned id, bool refCounted, int priority)
{
    if (handler == nullptr)
        return;
    // The reference is taken before locking and given back if the list cannot be created.
    if (refCounted)
        static_cast<IHandlerRC*>(handler)->AddRef();
    LockGuard guard(mTableLock);
    // operator[] inserts a null slot for a new id. On failure that slot must be erased, because
    // CopyRecords dereferences every list it finds.
    HandlerList*& list = mTable[id];
    if (list == nullptr) {
        list = Brisel::CoreNew<HandlerList>(
            mAllocator, "QorvMessage/List", Brisel::CoreStlAllocator<HandlerInfo>(mAllocator));
        if (list == nullptr) {
            mTable.erase(id);
            if (refCounted)
                static_cast<IHandlerRC*>(handler)->Release();
            QORV_TRACE_ERROR("Shell", "no memory for the handlers of message 0x%x", id);
            return;
        }
    }
    auto at = list->begin();
    // The comparison is strict, so a new record goes before existing ones of equal priority.
    // Example: adding a 0 to [5, 0] gives [5, new 0, old 0].
    while (at != list->end() && at->mPriority > priority)
        ++at;
    list->insert(at, HandlerInfo {handler, priority, refCounted});
}

bool Server::RemoveHandler(IHandler* handler, unsigned id, int priority)
{
    LockGuard guard(mTableLock);
    const auto found = mTable.find(id);
    if (found == mTable.end())
        return false;
    HandlerList* list = found->second;
    for (auto at = list->begin(); at != list->end(); ++at) {
        if (at->mHandler != handler || (priority != kAnyPriority && at->mPriority != priority))
            continue;
        if (at->mRefCounted)
            static_cast<IHandlerRC*>(handler)->Release();
        list->erase(at);
        // Empty lists are freed at once, so the table only ever holds non-empty lists.
        if (list->empty()) {
            FreeList(list);
            mTable.erase(found);
        }
        return true;
    }
    return false;
}

// References are taken before queuing, so the entry owns one of each from the moment it is visible
// to ProcessQueue on another thread.
void Server::MessagePost(unsigned id, IMessageRC* payload, int priority, IHandlerRC* target)
{
    if (payload)
        payload->AddRef();
    if (target)
        target->AddRef();
    bool queued = false;
    {
        LockGuard guard(mQueueLock);
        queued = mQueue.Push(id, payload, target, priority);
    }
    // A dropped message gives back both references, leaving the counts as they were before the
    // call.
    if (!queued) {
        QORV_TRACE_ERROR("Shell", "message 0x%x dropped: no memory to queue it", id);
        if (payload)
            payload->Release();
        if (target)
            target->Release();
    }
}

// The queue lock covers only the Pop, so handlers may post. Anything posted meanwhile is popped by
// a later pass of the loop, and the function returns only once the queue is empty.
int Server::ProcessQueue()
{
    int delivered = 0;
    for (;;) {
        MessageQueue::Entry entry;
        {
            LockGuard guard(mQueueLock);
            if (!mQueue.Pop(entry))
                return delivered;
            // Counted when popped, before delivery, so the count includes a message whose handler
            // is still running.
            mDispatchedCount.fetch_add(1);
        }
        ++delivered;
        if (entry.mTarget) {
            entry.mTarget->HandleMessage(entry.mId, entry.mPayload);
            // The target's queue reference ends once it has handled the message. The payload's
            // reference ends after either delivery path.
            entry.mTarget->Release();
        } else {
            SendThroughTable(entry.mId, entry.mPayload);
        }
        if (entry.mPayload)
            entry.mPayload->Release();
    }
}

} // namespace Qorv::Messaging
