/*
 * Tests four utility types: the intrusive doubly linked list's sort and positional insert and
 * remove, TXString's capacity rules, the reference count held by TXSmartPointer, and delivery of
 * TXEvents' queue to registered handlers. List items are Node subobjects. Heap items are cleared
 * with clear(true), while stack items are removed by hand or cleared with clear(false). The event
 * test writes the queue's static ring directly.
 */
#include "engine/txutility/TXEvents.h"
#include "engine/txutility/TXLinkedList.h"
#include "engine/txutility/TXRefObject.h"
#include "engine/txutility/TXString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tarnex::TXLinkedList;

// key drives the sort; tag records insertion order so that stability can be checked.
struct Item : TXLinkedList::Node {
    Item(int k, int t)
        : key(k)
        , tag(t)
    {
    }
    int key;
    int tag;
};

std::vector<int> tags(const TXLinkedList& list)
{
    std::vector<int> out;
    for (auto* n = list.getFirst(); n != nullptr; n = n->getNext())
        out.push_back(static_cast<Item*>(n)->tag);
    return out;
}

// Walks back from the last node and inserts at the front, so the result reads forwards and matches
// tags only if the back links are right.
std::vector<int> tagsBackwards(const TXLinkedList& list)
{
    std::vector<int> out;
    for (auto* n = list.getLast(); n != nullptr; n = n->getPrevious())
        out.insert(out.begin(), static_cast<Item*>(n)->tag);
    return out;
}

// Negative when b should come first: ascending by key.
int byKey(void*, TXLinkedList::Node* a, TXLinkedList::Node* b)
{
    // Never positive: equal keys give 0 and must keep their order.
    return static_cast<Item*>(b)->key < static_cast<Item*>(a)->key ? -1 : 0;
}

TEST(TXLinkedListTest, SortIsStableAndKeepsBothDirections)
{
    const int keys[] = {3, 1, 2, 1, 3, 0, 2};
    // Every prefix of keys from length 0 to 7, covering empty, single and odd-length lists.
    for (int count = 0; count <= 7; ++count) {
        TXLinkedList list;
        for (int i = 0; i < count; ++i)
            list.insertLast(new Item(keys[i], i));
        list.sort(nullptr, byKey);
        std::vector<int> expected;
        // Tags grouped by ascending key and kept in insertion order within a key; for 3 items,
        // keys 3, 1, 2 give tags 1, 2, 0.
        for (int key = 0; key <= 3; ++key) {
            for (int i = 0; i < count; ++i) {
                if (keys[i] == key)
                    expected.push_back(i);
            }
        }
        EXPECT_EQ(tags(list), expected) << count;
        EXPECT_EQ(tagsBackwards(list), expected) << count;
        EXPECT_EQ(list.getCount(), static_cast<uint32_t>(count));
        list.clear(true);
    }
    TXLinkedList same;
    for (int i = 0; i < 5; ++i)
        same.insertLast(new Item(0, i));
    // A comparator that always returns 0 must leave the order untouched.
    same.sort(nullptr, [](void*, TXLinkedList::Node*, TXLinkedList::Node*) { return 0; });
    EXPECT_EQ(tags(same), (std::vector<int> {0, 1, 2, 3, 4}));
    same.clear(true);
}

TEST(TXLinkedListTest, InsertAndRemoveAtEveryPosition)
{
    TXLinkedList list;
    // Removing from an empty list returns null.
    EXPECT_EQ(list.removeFirst(), nullptr);
    EXPECT_EQ(list.getCount(), 0u);
    Item a(0, 1), b(0, 2), c(0, 3), d(0, 4);
    list.insertLast(&b);
    list.insertFirst(&a);
    // insertAfter and insertBefore take the new node first and the anchor second, which builds 1,
    // 2, 3, 4.
    list.insertAfter(&d, &b);
    list.insertBefore(&c, &d);
    EXPECT_EQ(tags(list), (std::vector<int> {1, 2, 3, 4}));
    list.remove(&a);
    list.remove(&d);
    // Removing null is expected to change nothing.
    list.remove(nullptr);
    EXPECT_EQ(tags(list), (std::vector<int> {2, 3}));
    EXPECT_EQ(tagsBackwards(list), (std::vector<int> {2, 3}));
    EXPECT_TRUE(list.contains(&c));
    EXPECT_FALSE(list.contains(&a));
    EXPECT_EQ(list.removeLast(), &c);
    EXPECT_EQ(list.removeFirst(), &b);
    EXPECT_EQ(list.getFirst(), nullptr);
    EXPECT_EQ(list.getLast(), nullptr);
}

TEST(TXStringTest, CapacityLengthAndCopies)
{
    tarnex::TXString s("hello");
    EXPECT_EQ(s.length(), 5u);
    // Capacity counts the terminator, so five characters need 6.
    EXPECT_EQ(s.capacity(), 6u);
    // Shrinking the capacity to 3 leaves two characters plus the terminator.
    s.setCapacity(3);
    EXPECT_STREQ(s.c_str(), "he");
    EXPECT_EQ(s.length(), 2u);
    tarnex::TXString t;
    t.set("abcdef", 3);
    // set copies only three characters; concatenating then grows s from capacity 3 to 6 for
    // "heabc".
    s.concatenate(t);
    EXPECT_STREQ(s.c_str(), "heabc");
    EXPECT_EQ(s.capacity(), 6u);

    tarnex::TXString big("a much longer text");
    big = s; // never shrinks
    EXPECT_STREQ(big.c_str(), "heabc");
    // Assignment keeps the larger buffer: 18 characters plus the terminator stay at 19.
    EXPECT_EQ(big.capacity(), 19u);
    EXPECT_TRUE(big.equals(s));
    // Self-assignment must leave the text intact.
    big = big;
    EXPECT_STREQ(big.c_str(), "heabc");
    tarnex::TXString empty;
    big = empty;
    EXPECT_EQ(big.length(), 0u);
    EXPECT_STREQ(big.c_str(), "");
    EXPECT_TRUE(big.equals(empty));
}

struct Counted : tarnex::TXRefObject {
    explicit Counted(int* deaths)
        : m_deaths(deaths)
    {
    }
    // Counts destructions so the test can see the object was freed exactly once.
    ~Counted() override { ++*m_deaths; }
    int* m_deaths;
};

TEST(TXRefObjectTest, SmartPointerHoldsOneReference)
{
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        // The raw-pointer constructor and the copy each add a reference, so a freshly created
        // object holds none.
        TXSmartPointer<Counted> a(object);
        TXSmartPointer<Counted> b = a;
        EXPECT_EQ(object->getRefCount(), 2);
        b = object; // same pointer: unchanged
        EXPECT_EQ(object->getRefCount(), 2);
        b = nullptr;
        EXPECT_EQ(object->getRefCount(), 1);
    }
    // Releasing the last reference at scope end destroyed the object exactly once.
    EXPECT_EQ(deaths, 1);
}

struct Recorder : tarnex::TXEvents::Handler {
    Recorder(std::vector<int>* log, int id)
        : m_log(log)
        , m_id(id)
    {
    }
    // Logs id * 100 + value, so 207 means handler 2 saw value 7.
    void handleEvent(const tarnex::TXEvents::Event* e) override
    {
        m_log->push_back(m_id * 100 + e->value);
    }
    std::vector<int>* m_log;
    int m_id;
};

TEST(TXEventsTest, QueueReachesHandlersLastFirst)
{
    using tarnex::TXEvents;
    std::vector<int> log;
    Recorder first(&log, 1), second(&log, 2);
    TXEvents::s_handlers.insertLast(&first);
    TXEvents::s_handlers.insertLast(&second);
    // With the head at 15 and two entries, the second entry sits in slot 0, and the head ends at
    // 1, so the ring has 16 slots.
    TXEvents::s_iQueueHead = 15;
    TXEvents::s_aQueue[15] = {5, 7};
    TXEvents::s_aQueue[0] = {5, 8};
    TXEvents::s_iQueueSize = 2;
    TXEvents::processQueue();
    // Each event reaches every handler, the last inserted first, before the next event is
    // delivered.
    EXPECT_EQ(log, (std::vector<int> {207, 107, 208, 108}));
    EXPECT_EQ(TXEvents::s_iQueueSize, 0);
    EXPECT_EQ(TXEvents::s_iQueueHead, 1);
    // A second pass over the empty queue delivers nothing.
    TXEvents::processQueue();
    EXPECT_EQ(log.size(), 4u);
    // Unlinks the handlers before these stack objects go out of scope.
    TXEvents::s_handlers.clear(false);
}

} // namespace
