#pragma once
// Static engine event queue: a ring of 16 records handed to every handler
// once per processQueue call.

#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

namespace tarnex {

class TXEvents {
public:
    struct Event {
        int32_t type = -1; // -1: empty
        int32_t value = 0;
    };

    class Handler : public TXLinkedList::Node {
    public:
        virtual void handleEvent(const Event* event) = 0;
    };

    static constexpr int kQueueLength = 16;

    // Hands each pending record to every handler, last handler first, and
    // removes it from the queue. Returns at once when nothing is pending.
    static void processQueue();

    static Event s_aQueue[kQueueLength];
    static int s_iQueueHead;
    static int s_iQueueSize;
    static TXLinkedList s_handlers;
};

} // namespace tarnex
