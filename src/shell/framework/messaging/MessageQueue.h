#pragma once
// The dispatcher's queue of posted messages: a doubly linked list ordered by
// descending priority, first in first out among equal priorities. Entries
// come one by one from the dispatcher's allocator. Not locked: the
// dispatcher guards it.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/messaging/IHandler.h"

namespace Qorv::Messaging {

class MessageQueue {
public:
    struct Entry {
        unsigned mId = 0;
        IMessageRC* mPayload = nullptr;
        IHandlerRC* mTarget = nullptr;
        int mPriority = 0;
        Entry* mPrev = nullptr;
        Entry* mNext = nullptr;
    };

    explicit MessageQueue(Allocator::ICoreAllocator* allocator);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Inserts after every entry of higher or equal priority; false when
    // memory ran out (nothing is queued then).
    bool Push(unsigned id, IMessageRC* payload, IHandlerRC* target, int priority);
    // Removes the front entry into `out`; false when empty.
    bool Pop(Entry& out);
    bool IsEmpty() const { return mHead == nullptr; }

private:
    void InsertAfter(Entry* position, Entry* entry);

    Allocator::ICoreAllocator* mAllocator;
    Entry* mHead = nullptr;
    Entry* mTail = nullptr;
};

} // namespace Qorv::Messaging
