/*
 * Implements the priority-ordered linked list. Push allocates one node per message from the
 * queue's allocator and links it in, and Pop unlinks the head and frees it. The node's fields are
 * copied out, so the caller owns the payload and target pointers.
 */
#include "shell/framework/messaging/MessageQueue.h"

#include <new>

namespace Qorv::Messaging {

MessageQueue::MessageQueue(Allocator::ICoreAllocator* allocator)
    : mAllocator(allocator)
{
}

MessageQueue::~MessageQueue()
{
    Entry entry;
    // Frees the nodes only. Payload and target references are not released here, so an owner must
    // drain and release them first, as Server::Shutdown does.
    while (Pop(entry)) { }
}

bool MessageQueue::Push(unsigned id, IMessageRC* payload, IHandlerRC* target, int priority)
{
    void* memory = mAllocator->Alloc(sizeof(Entry), "QorvMessage/Entry", 0, alignof(Entry), 0);
    if (memory == nullptr)
        return false;
    Entry* entry = new (memory) Entry {id, payload, target, priority, nullptr, nullptr};
    // The scan direction only saves steps; both give the same place.
    Entry* position = nullptr;
    // Example with priorities [5, 0, 0]. Pushing 3 scans from the head, stops at the first 0, and
    // goes after the 5. Pushing 0 starts at the tail, which is not below 0, so it is appended.
    if (priority > 0) {
        Entry* at = mHead;
        while (at != nullptr && at->mPriority >= priority) {
            position = at;
            at = at->mNext;
        }
    } else {
        position = mTail;
        while (position != nullptr && position->mPriority < priority)
            position = position->mPrev;
    }
    InsertAfter(position, entry);
    return true;
}

void MessageQueue::InsertAfter(Entry* position, Entry* entry)
{
    entry->mPrev = position;
    entry->mNext = position ? position->mNext : mHead;
    if (entry->mNext)
        entry->mNext->mPrev = entry;
    else
        mTail = entry;
    if (position)
        position->mNext = entry;
    else
        mHead = entry;
}

bool MessageQueue::Pop(Entry& out)
{
    Entry* front = mHead;
    if (front == nullptr)
        return false;
    mHead = front->mNext;
    if (mHead)
        mHead->mPrev = nullptr;
    else
        mTail = nullptr;
    out = *front;
    // The copy must not keep links into the node that is freed next.
    out.mPrev = out.mNext = nullptr;
    mAllocator->Free(front, sizeof(Entry));
    return true;
}

} // namespace Qorv::Messaging
