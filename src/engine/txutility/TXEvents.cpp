/*
 * Dispatches queued events to every registered handler, then frees each slot in ring order.
 */
#include "engine/txutility/TXEvents.h"

namespace tarnex {

TXEvents::Event TXEvents::s_aQueue[TXEvents::kQueueLength];
int TXEvents::s_iQueueHead = 0;
int TXEvents::s_iQueueSize = 0;
TXLinkedList TXEvents::s_handlers;

void TXEvents::processQueue()
{
    while (s_iQueueSize > 0) {
        const Event* event = &s_aQueue[s_iQueueHead];
        // Handlers run from the last node back to the first.
        for (TXLinkedList::Node* n = s_handlers.getLast(); n != nullptr; n = n->getPrevious())
            static_cast<Handler*>(n)->handleEvent(event);
        --s_iQueueSize;
        // Wraps at the end of the ring: a head of 15 moves to 0.
        s_iQueueHead = (s_iQueueHead + 1) % kQueueLength;
    }
}

} // namespace tarnex
