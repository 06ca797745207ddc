/*
 * Checks reference counting across the collection classes. The NSMutableArray,
 * NSMutableDictionary, dSet and dTreeNode operations, and an autoreleased NSArray, must each leave
 * every element back at the test's single reference. Also covers content-based dictionary keys,
 * the two terminators NSArray::initWithObjects accepts, and makeObjectsPerformSelector when
 * elements remove themselves mid-iteration. The fixture clears the probe event log and requires no
 * live probe at the end.
 */
#include "ProbeObject.h"

#include "objects/runtime/NSDictionary.h"
#include "objects/runtime/NSMutableArray.h"
#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dSet.h"
#include "objects/runtime/dString.h"
#include "objects/runtime/dTreeNode.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using dCocoa::dObject;
using dCocoa::dProbe;

class CollectionsTest : public ::testing::Test {
protected:
    void SetUp() override { dProbe::events().clear(); }
    void TearDown() override { EXPECT_EQ(dProbe::live(), 0) << "an object was not freed"; }
};

// Three probes, each held once by the test; every operation works on a new
// collection and ends by releasing it. Afterwards each probe must be back
// to exactly the test's reference (the sanitizer catches a double free).
TEST_F(CollectionsTest, RetainsAndReleasesStayBalanced)
{
    // Each case gets the three probes and must release every collection it creates before
    // returning.
    struct Case {
        const char* name;
        std::function<void(dObject* a, dObject* b, dObject* c)> run;
    };
    const Case cases[] = {
        {"array add, insert, remove",
            [](dObject* a, dObject* b, dObject* c) {
                NSMutableArray* array = NSMutableArray::_alloc_impl()->init();
                array->addItem(a);
                array->insertObject(b, 0);
                array->addItem(c);
                array->addItem(a);
                // After the insert the array is [b, a, c, a], so index 1 is the first a. Exactly
                // one reference to it must be dropped.
                array->removeObjectAtIndex(1);
                array->release();
            }},
        {"array replace and range replace",
            [](dObject* a, dObject* b, dObject* c) {
                NSMutableArray* array = NSMutableArray::_alloc_impl()->init();
                NSMutableArray* other = NSMutableArray::_alloc_impl()->init();
                array->addItem(a);
                array->addItem(b);
                other->addItem(c);
                other->addItem(c);
                other->addItem(a);
                // Replacing a with b must release a and retain b, leaving [b, b].
                array->replaceObjectAtIndex(0, b);
                array->replaceObjectsInRange({0, 1}, other);
                // A nullptr replacement array only removes the range, and each removed element
                // must still be released once.
                array->replaceObjectsInRange({1, 2}, nullptr);
                other->release();
                array->release();
            }},
        {"array remove by identity",
            [](dObject* a, dObject* b, dObject*) {
                NSMutableArray* array = NSMutableArray::_alloc_impl()->init();
                for (dObject* o : {a, b, a, a}) {
                    array->addItem(o);
                }
                // Removing by identity over the whole range drops all three a entries, leaving
                // just b.
                array->removeObject(a, {0, 4});
                EXPECT_EQ(array->count(), 1);
                array->release();
            }},
        {"dictionary set, replace, remove",
            [](dObject* a, dObject* b, dObject* c) {
                NSMutableDictionary* dict = NSMutableDictionary::_alloc_impl()->initWithCapacity(4);
                // The value comes first and the key second. Re-setting key b to c must release a,
                // and removing key a must release both its entry's key and its value.
                dict->setValueForKey(a, b);
                dict->setValueForKey(c, b);
                dict->setValueForKey(b, a);
                dict->removeValueForKey(a);
                dict->release();
            }},
        {"set add twice and remove",
            [](dObject* a, dObject* b, dObject*) {
                // The set is used straight from _alloc_impl without an init call.
                dCocoa::dSet* set = dCocoa::dSet::_alloc_impl();
                set->addItem(a);
                // The duplicate add keeps the count at 2 and must not leave an extra retain on a.
                set->addItem(a);
                set->addItem(b);
                EXPECT_EQ(set->count(), 2);
                set->removeItem(b);
                set->release();
            }},
        {"tree node value",
            [](dObject* a, dObject* b, dObject*) {
                dCocoa::dTreeNode* node = dCocoa::dTreeNode::_alloc_impl()->initWithValue(a);
                // Each re-init replaces the stored value, so the previous one must be released
                // before the new one is retained.
                node->initWithValue(a);
                node->initWithValue(b);
                node->release();
            }},
        {"autoreleased collection",
            [](dObject* a, dObject* b, dObject*) {
                dCocoa::dAutoPool* pool = dCocoa::dAutoPool::_alloc_impl()->init();
                // nullptr ends the variadic list. Releasing the pool must release the array and,
                // through it, a and b.
                NSArray* array = NSArray::_alloc_impl()->initWithObjects(a, b, nullptr);
                array->autorelease();
                pool->release();
            }},
    };
    for (const Case& c : cases) {
        Owned<dProbe> a(NewProbe("a"));
        Owned<dProbe> b(NewProbe("b"));
        // The third probe is named "c" but held as d, which leaves c free for the lambda
        // parameter.
        Owned<dProbe> d(NewProbe("c"));
        c.run(a.get(), b.get(), d.get());
        for (const dProbe* p : {a.get(), b.get(), d.get()}) {
            // Back to 1 means the collection released exactly what it retained.
            EXPECT_EQ(p->_get_retainCount(), 1) << c.name << ": " << p->name();
        }
    }
}

TEST_F(CollectionsTest, DictionaryKeysCompareByContent)
{
    Owned<NSMutableDictionary> dict(NSMutableDictionary::_alloc_impl()->initWithCapacity(16));
    Owned<dProbe> value(NewProbe("v"));
    Owned<dCocoa::dString> key(dCocoa::dString::_alloc_impl()->initWithCString("name"));
    Owned<dCocoa::dString> sameText(dCocoa::dString::_alloc_impl()->initWithCString("name"));
    dict->setValueForKey(value.get(), key.get());
    // A different string object with equal text finds the value, so keys hash and compare by
    // content, not address.
    EXPECT_EQ(dict->objectForKeyObject(sameText.get()), value.get());
    EXPECT_EQ(dict->objectForKeyObject(nullptr), nullptr);
}

TEST_F(CollectionsTest, InitWithObjectsStopsAtTheTerminator)
{
    Owned<dProbe> a(NewProbe("a"));
    Owned<dProbe> b(NewProbe("b"));
    // The address of __kNull, used as an object pointer, ends the list early, so two holds only a.
    auto* end = reinterpret_cast<dObject*>(const_cast<long*>(&dCocoa::__kNull));
    Owned<NSArray> one(NSArray::_alloc_impl()->initWithObjects(a.get(), b.get(), nullptr));
    Owned<NSArray> two(NSArray::_alloc_impl()->initWithObjects(a.get(), end, b.get(), nullptr));
    ASSERT_EQ(one->count(), 2);
    EXPECT_EQ(one->objectAt(0), a.get());
    EXPECT_EQ(one->objectAt(1), b.get());
    EXPECT_EQ(two->count(), 1);
    // initWithCoder with no coder returns nullptr.
    EXPECT_EQ(NSArray::_alloc_impl()->initWithCoder(nullptr), nullptr);
}

// An element that removes itself from the array it is called through.
class dLeaver : public dProbe {
    D_DECLARE_CLASS(dLeaver, dProbe)

public:
    // Set by the test to the array holding this element. The plain assignment takes no reference.
    NSMutableArray* m_pFrom = nullptr;
    // Logs, then removes every occurrence of itself from the whole array. The array holds the only
    // reference, so the object is freed inside this call.
    dObject* leave(dCocoa::dArray*)
    {
        dCocoa::dProbe::events().push_back("leave " + name());
        m_pFrom->removeObject(this, {0, static_cast<int32_t>(m_pFrom->count())});
        return nullptr;
    }

protected:
    dLeaver() = default;
};
// The following registration runs during static initialisation and adds "leave" to dLeaver's
// method table, which is how performSelector finds it.
D_IMPLEMENT_CLASS(dLeaver, "dLeaver", dCocoa::dProbe)
[[maybe_unused]] const bool kLeaveRegistered
    = (dLeaver::staticClass()->_addMethod("leave", dCocoa::_dMethod(&dLeaver::leave)), true);

TEST_F(CollectionsTest, MakeObjectsPerformSelectorNeverReadsPastTheCount)
{
    Owned<NSMutableArray> array(NSMutableArray::_alloc_impl()->init());
    for (const char* name : {"x", "y", "z"}) {
        // After addItem retains the leaver and the local release drops its own reference, the
        // array is its only owner.
        dLeaver* leaver = dLeaver::_alloc_impl();
        leaver->initWithName(name);
        leaver->m_pFrom = array.get();
        array->addItem(leaver);
        leaver->release();
    }
    array->makeObjectsPerformSelector("leave");
    // x leaves, y moves to index 0 and is skipped, z is called and leaves.
    EXPECT_EQ(array->count(), 1);
    // Each dealloc and destroy is logged during that element's own leave call, before the next
    // element is visited.
    EXPECT_EQ(dProbe::events(),
        (std::vector<std::string> {
            "leave x", "dealloc x", "destroy x", "leave z", "dealloc z", "destroy z"}));
}

} // namespace
