/*
 * Tests EventHandler's queue through two subclasses. Recorder logs every id offered to handleEvent
 * and answers from a replaceable script. Owner frees int data both when it handles an event and
 * through releaseEventData. The tests check that a front event answered with anything but 1 stays
 * queued and holds back the rest, and that events posted during a drain run after those already
 * queued. They also check that a nested processEvents delivers nothing twice, and that
 * discardQueuedEvents in the destructors releases leftover data.
 */
#include "flow/events/EventHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A handler that answers from a script and remembers what it was offered.
class Recorder : public EventHandler {
public:
    ~Recorder() { discardQueuedEvents(); }

    // The id is logged before the answer, so declined offers show up in offered as well. onEvent
    // runs during delivery, which lets tests enqueue or drain again from inside a handler.
    int handleEvent(unsigned id, void* data) override
    {
        offered.push_back(id);
        if (onEvent)
            onEvent(id, data);
        // With no script the answer is 1. The tests treat 1 as handled and 0, 2 and -1 as leaving
        // the event at the front.
        return answer ? answer(id) : 1;
    }

    std::vector<unsigned> offered;
    std::function<int(unsigned)> answer;
    std::function<void(unsigned, void*)> onEvent;
};

// Owns int blocks: frees those it is handed and those still queued.
class Owner : public EventHandler {
public:
    // Called here and not left to the base destructor: during base destruction virtual calls no
    // longer reach this class, so its releaseEventData would not run.
    ~Owner() { discardQueuedEvents(); }
    int handleEvent(unsigned, void* data) override
    {
        delete static_cast<int*>(data);
        return 1;
    }

protected:
    // Frees the int of each event still queued when discardQueuedEvents runs.
    void releaseEventData(unsigned, void* data) override { delete static_cast<int*>(data); }
};

} // namespace

TEST(EventHandler, EmptyQueueOffersNothing)
{
    Recorder r;
    r.processEvents();
    EXPECT_TRUE(r.offered.empty());
}

TEST(EventHandler, DeclinedFrontHoldsTheQueueInOrder)
{
    // Each declined answer is tried on a fresh Recorder. Two drains offer event 1 twice and never
    // reach 2 or 3, which stay queued in order. Clearing the script then lets one drain give 1, 1,
    // 1, 2, 3.
    for (int declined : {0, 2, -1}) {
        Recorder r;
        r.answer = [declined](unsigned) { return declined; };
        r.enqueueEvent(1, nullptr);
        r.enqueueEvent(2, nullptr);
        r.enqueueEvent(3, nullptr);
        r.processEvents();
        r.processEvents();
        EXPECT_EQ(r.offered, (std::vector<unsigned> {1, 1})) << "result " << declined;
        ASSERT_EQ(r.queuedEventCount(), 3u);
        EXPECT_EQ(r.queuedEvent(0).id, 1u);
        EXPECT_EQ(r.queuedEvent(2).id, 3u);
        r.answer = nullptr;
        r.processEvents();
        EXPECT_EQ(r.offered, (std::vector<unsigned> {1, 1, 1, 2, 3}));
    }
}

TEST(EventHandler, FollowUpsPostedDuringADrainComeAfterWhatWasQueued)
{
    Recorder r;
    r.onEvent = [&](unsigned id, void*) {
        // Event 10 is posted while event 1 is delivered. It comes out after 2, and the same
        // processEvents call still reaches it.
        if (id == 1)
            r.enqueueEvent(10, nullptr);
    };
    r.enqueueEvent(1, nullptr);
    r.enqueueEvent(2, nullptr);
    r.processEvents();
    EXPECT_EQ(r.offered, (std::vector<unsigned> {1, 2, 10}));
    EXPECT_FALSE(r.hasQueuedEvents());
}

TEST(EventHandler, OrderHoldsAcrossManyEvents)
{
    Recorder r;
    for (unsigned i = 0; i < 200; ++i)
        r.enqueueEvent(i, nullptr);
    r.processEvents();
    ASSERT_EQ(r.offered.size(), 200u);
    for (unsigned i = 0; i < 200; ++i)
        EXPECT_EQ(r.offered[i], i);
}

TEST(EventHandler, ADrainInsideADrainDoesNotDeliverTwice)
{
    Recorder r;
    // Every delivery starts a drain inside the drain, yet each id appears once.
    r.onEvent = [&](unsigned, void*) { r.processEvents(); };
    r.enqueueEvent(1, nullptr);
    r.enqueueEvent(2, nullptr);
    r.processEvents();
    EXPECT_EQ(r.offered, (std::vector<unsigned> {1, 2}));
}

// Under the sanitizer build a leak here fails the test run.
TEST(EventHandler, EventsStillQueuedAreFreedWithTheirData)
{
    Owner o;
    o.enqueueEvent(1, new int(1));
    o.enqueueEvent(2, new int(2));
    o.processEvents();
    // Event 3 is queued after the drain and is still waiting at scope end. Only Owner's destructor
    // and releaseEventData free its block.
    o.enqueueEvent(3, new int(3));
}
