/*
 * Tests the message server on its own, with no started system. Recorder handlers log "name:id"
 * into a shared vector so each test can check delivery order, and CountedMessage payloads count
 * their destructions to show when posted payloads are released. The tests cover handler order by
 * priority and age, table edits during a send, removal rules, queue priority and posts made during
 * a drain, payload release, shutdown, more handlers than the send's local copy holds, and posts
 * from several threads.
 */
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Qorv::Brisel;
using Qorv::Allocator::ICoreAllocator;
using Qorv::Messaging::IHandler;
using Qorv::Messaging::Server;

// Appends "<name>:<id>" for every message; runs an optional action after.
class Recorder : public IHandler {
public:
    Recorder(std::vector<std::string>& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    bool HandleMessage(unsigned id, void* payload) override
    {
        mLog.push_back(mName + ":" + std::to_string(id));
        // Keeps the payload pointer so tests can see what arrived and, for the keeper, take a
        // reference to it.
        mLastPayload = payload;
        if (mAction)
            mAction(id);
        return false; // ignored by the dispatcher
    }
    std::vector<std::string>& mLog;
    std::string mName;
    void* mLastPayload = nullptr;
    std::function<void(unsigned)> mAction;
};

// A payload that counts its destructions.
class CountedMessage : public Message {
public:
    CountedMessage(ICoreAllocator* allocator, int* destroyed)
        : Message(allocator)
        , mDestroyed(destroyed)
    {
    }
    ~CountedMessage() override { ++*mDestroyed; }
    int* mDestroyed;
};

// Constructs in place in memory from the default allocator and hands that same allocator to the
// message.
CountedMessage* NewCounted(int* destroyed)
{
    ICoreAllocator* allocator = ICoreAllocator::GetDefaultAllocator();
    void* memory = allocator->Alloc(sizeof(CountedMessage), nullptr, 0, 8, 0);
    return new (memory) CountedMessage(allocator, destroyed);
}

class Dispatcher : public ::testing::Test {
protected:
    Server mServer {ICoreAllocator::GetDefaultAllocator()};
    std::vector<std::string> mLog;
};

TEST_F(Dispatcher, PrioritiesThenNewestFirstWithWildcardAhead)
{
    Recorder first(mLog, "first"), second(mLog, "second"), urgent(mLog, "urgent"), all(mLog, "all");
    mServer.AddHandler(&first, 7, false, 0);
    mServer.AddHandler(&second, 7, false, 0);
    mServer.AddHandler(&urgent, 7, false, 5);
    mServer.AddHandler(&all, Server::kWildcardId, false, 0);
    int payload = 0;
    mServer.MessageSend(7, &payload);
    // Expected order: the wildcard handler first, then urgent at priority 5, then within priority
    // 0 the newer registration before the older.
    EXPECT_EQ(mLog, (std::vector<std::string> {"all:7", "urgent:7", "second:7", "first:7"}));
    EXPECT_EQ(first.mLastPayload, &payload);

    mLog.clear();
    // A handler as third argument limits the send to that handler alone.
    mServer.MessageSend(7, nullptr, &first);
    EXPECT_EQ(mLog, (std::vector<std::string> {"first:7"}));
}

TEST_F(Dispatcher, HandlersChangingTheTableDuringASend)
{
    Recorder remover(mLog, "remover"), adder(mLog, "adder"), late(mLog, "late");
    remover.mAction = [&](unsigned id) { mServer.RemoveHandler(&remover, id, 0); };
    adder.mAction = [&](unsigned id) { mServer.AddHandler(&late, id, false, 0); };
    // remover is registered later, so it runs before adder.
    mServer.AddHandler(&adder, 3, false, 0);
    mServer.AddHandler(&remover, 3, false, 0);
    mServer.MessageSend(3, nullptr);
    // The remover finishes its delivery; the late one misses this send.
    EXPECT_EQ(mLog, (std::vector<std::string> {"remover:3", "adder:3"}));
    mLog.clear();
    // Stops adder from registering late a second time.
    adder.mAction = nullptr;
    mServer.MessageSend(3, nullptr);
    // late now runs first as the newest registration, and remover is gone.
    EXPECT_EQ(mLog, (std::vector<std::string> {"late:3", "adder:3"}));
}

TEST_F(Dispatcher, RemoveHandlerMatchesPriorityOrAnyAndOneRecordAtATime)
{
    Recorder twice(mLog, "twice");
    mServer.AddHandler(&twice, 4, false, 0);
    // Two records for the same handler and id, at priorities 0 and 2.
    mServer.AddHandler(&twice, 4, false, 2);
    // A priority matching neither record removes nothing, and neither does a wrong id.
    EXPECT_FALSE(mServer.RemoveHandler(&twice, 4, 1));
    EXPECT_FALSE(mServer.RemoveHandler(&twice, 5, Server::kAnyPriority));
    // kAnyPriority removes one record, leaving one to receive the send.
    EXPECT_TRUE(mServer.RemoveHandler(&twice, 4, Server::kAnyPriority));
    mServer.MessageSend(4, nullptr);
    EXPECT_EQ(mLog.size(), 1u);
    EXPECT_TRUE(mServer.RemoveHandler(&twice, 4, Server::kAnyPriority));
    EXPECT_FALSE(mServer.RemoveHandler(&twice, 4, Server::kAnyPriority));
}

TEST_F(Dispatcher, QueueOrderAndPostsDuringTheDrain)
{
    Recorder handler(mLog, "h");
    for (unsigned id : {1u, 2u, 3u, 4u, 9u})
        mServer.AddHandler(&handler, id, false, 0);
    handler.mAction = [&](unsigned id) {
        if (id == 1)
            mServer.MessagePost(9, nullptr, 0);
    };
    // An empty queue dispatches nothing.
    EXPECT_EQ(mServer.ProcessQueue(), 0);
    mServer.MessagePost(1, nullptr, 0);
    mServer.MessagePost(2, nullptr, 0);
    // Priority 5 goes ahead of the earlier posts; priority -1 goes behind.
    mServer.MessagePost(3, nullptr, 5);
    mServer.MessagePost(4, nullptr, -1);
    EXPECT_EQ(mServer.ProcessQueue(), 5);
    // Worked order: 3 at priority 5, then 1 and 2 in posting order, then 9, posted while 1 was
    // handled, at priority 0 ahead of 4 at -1; the count of 5 includes the message posted during
    // the drain.
    EXPECT_EQ(mLog, (std::vector<std::string> {"h:3", "h:1", "h:2", "h:9", "h:4"}));
    EXPECT_EQ(mServer.GetDispatchedCount(), 5u);
}

TEST_F(Dispatcher, PostedPayloadsAreReleasedExactlyOnce)
{
    int destroyed = 0;
    Recorder reader(mLog, "reader"), keeper(mLog, "keeper");
    Qorv::Messaging::IMessageRC* kept = nullptr;
    keeper.mAction = [&](unsigned) {
        kept = static_cast<Qorv::Messaging::IMessageRC*>(keeper.mLastPayload);
        // The extra reference keeps the payload alive after the dispatcher drops its own.
        kept->AddRef();
    };
    mServer.AddHandler(&reader, 1, false, 0);
    mServer.AddHandler(&keeper, 2, false, 0);

    mServer.MessagePost(1, NewCounted(&destroyed), 0);
    mServer.ProcessQueue();
    // With no extra reference the payload is destroyed once, after delivery.
    EXPECT_EQ(destroyed, 1);

    mServer.MessagePost(2, NewCounted(&destroyed), 0);
    mServer.ProcessQueue();
    EXPECT_EQ(destroyed, 1); // the keeper's reference holds it
    kept->Release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(Dispatcher, ShutdownDeliversNothingAndReleasesQueuedPayloads)
{
    int destroyed = 0;
    Recorder handler(mLog, "h");
    mServer.AddHandler(&handler, 1, false, 0);
    mServer.MessagePost(1, NewCounted(&destroyed), 0);
    mServer.MessagePost(1, NewCounted(&destroyed), 0);
    EXPECT_TRUE(mServer.Shutdown());
    // Both queued payloads are released without being delivered, and later sends reach no handler.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(mLog.empty());
    mServer.MessageSend(1, nullptr);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(Dispatcher, MoreHandlersThanTheLocalCopyHolds)
{
    std::vector<Recorder> handlers;
    // Reserving keeps each Recorder's address fixed; a reallocation would leave the server holding
    // pointers into the old storage.
    handlers.reserve(40);
    for (int i = 0; i < 40; ++i) {
        handlers.emplace_back(mLog, std::to_string(i));
        mServer.AddHandler(&handlers.back(), 6, false, 0);
    }
    mServer.MessageSend(6, nullptr);
    ASSERT_EQ(mLog.size(), 40u);
    // All 40 are reached, newest first.
    EXPECT_EQ(mLog.front(), "39:6");
    EXPECT_EQ(mLog.back(), "0:6");
}

TEST_F(Dispatcher, PostsFromSeveralThreadsAllArrive)
{
    // Run under ThreadSanitizer by hand as well: the queue lock is the only guard.
    struct Counter : IHandler {
        bool HandleMessage(unsigned, void*) override
        {
            ++mCount;
            return true;
        }
        int mCount = 0;
    } counter;
    mServer.AddHandler(&counter, MessageId::kRawUpdate, false, 0);
    std::vector<int> perThread(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                auto* payload = NewMessage<MessageToggle>(ICoreAllocator::GetDefaultAllocator());
                mServer.MessagePost(MessageId::kRawUpdate, payload, 0);
                ++perThread[t];
            }
        });
    }
    int delivered = 0;
    // Drains while the threads are still posting, until all 2000 have been dispatched.
    while (delivered < 2000)
        delivered += mServer.ProcessQueue();
    for (std::thread& thread : threads)
        thread.join();
    // After join a last drain must add nothing, so the total stays exactly 2000.
    delivered += mServer.ProcessQueue();
    EXPECT_EQ(delivered, 2000);
    EXPECT_EQ(counter.mCount, 2000);
}

TEST(Messages, IdsAndTheirRawBit)
{
    EXPECT_EQ(MessageId::kRawPointerCancelAll, 0x2000Eu);
    EXPECT_EQ(MessageId::kStdPointerMove, 0x4010Eu);
    EXPECT_EQ(MessageId::kStdBackKey, 0xA0108u);
    EXPECT_EQ(MessageId::kStdKeepAwakeChanged, 0x10Fu);
    // IsRawMsg tells kRawPointerCancelAll from kStdPointerMove by the id alone.
    EXPECT_TRUE(Message::IsRawMsg(MessageId::kRawPointerCancelAll));
    EXPECT_FALSE(Message::IsRawMsg(MessageId::kStdPointerMove));
}

TEST(Messages, NotificationTextIsOwnedAndFreedWithThePayload)
{
    // The extra constructor arguments become the target type id and index.
    auto* message = NewMessage<MessageNotification>(ICoreAllocator::GetDefaultAllocator(), 400, 1);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->mTargetTypeId, 400);
    EXPECT_EQ(message->mTargetIndex, 1);
    message->SetText("a text long enough to leave the inline storage of the string");
    // One AddRef followed by one Release brings the count to zero, freeing the message together
    // with its text.
    message->AddRef();
    EXPECT_EQ(message->Release(), 0); // the sanitizer checks that nothing leaks
}

} // namespace
