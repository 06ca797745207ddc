/*
 * Tests the shared hash table through CSetT with an identity integer policy. A new set has 16
 * buckets and grows to 2n+1 once the item count passes the bucket count. Removal and clearing
 * never shrink it. The iterator visits buckets from high to low and each bucket's chain newest
 * first. CDictT under CocoaPolicyT retains its keys and values, and replacing an equal key
 * releases the old value and key cell.
 */
#include "ProbeObject.h"

#include "objects/runtime/CDictT.h"
#include "objects/runtime/CSetT.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using dCocoa::CHashTable;

// Ints hashed by value modulo nothing, so bucket = value % buckets.
struct IntPolicy : dCocoa::DevavorPolicyT {
    // The identity hash makes the bucket simply v % bucketCount. For example, 17 % 16 = 1.
    static unsigned long hash(long v) { return static_cast<unsigned long>(v); }
    static bool equal(long a, long b) { return a == b; }
};
using IntSet = dCocoa::CSetT<long, IntPolicy>;

// Advances the iterator until next returns 0 and converts each stored cell back to its long.
std::vector<long> IterationOrder(const IntSet& set)
{
    std::vector<long> order;
    CHashTable::Iterator it(&set);
    while (it.next() != 0) {
        order.push_back(IntSet::itemOf(it.object()));
    }
    return order;
}

TEST(HashTableTest, GrowsTo2nPlus1WhenTheLoadPassesOnePerBucket)
{
    IntSet set;
    EXPECT_EQ(set.bucketCount(), 16);
    for (long i = 0; i < 16; ++i) {
        // Sixteen items in 16 buckets is a load of exactly one, which does not trigger growth.
        set.addItem(i * 7);
    }
    EXPECT_EQ(set.bucketCount(), 16);
    set.addItem(1000);
    // The 17th item passes one per bucket, so the table grows to 2 * 16 + 1 = 33 and every earlier
    // item stays findable.
    EXPECT_EQ(set.bucketCount(), 33);
    EXPECT_EQ(set.count(), 17);
    for (long i = 0; i < 16; ++i) {
        EXPECT_NE(set.findItem(i * 7), nullptr) << i;
    }
    EXPECT_NE(set.findItem(1000), nullptr);
    EXPECT_EQ(set.findItem(1), nullptr);
}

TEST(HashTableTest, RemovalAndClearingKeepTheBuckets)
{
    IntSet set;
    for (long i = 0; i < 20; ++i) {
        set.addItem(i);
    }
    set.removeItem(3);
    set.removeItem(99); // absent: nothing
    EXPECT_EQ(set.count(), 19);
    EXPECT_EQ(set.findItem(3), nullptr);
    set.removeAllObjects();
    EXPECT_EQ(set.count(), 0);
    // Clearing keeps the grown 33 buckets.
    EXPECT_EQ(set.bucketCount(), 33);
    EXPECT_EQ(IterationOrder(set), std::vector<long> {});
}

TEST(HashTableTest, IteratesBucketsDownAndEachBucketBackward)
{
    IntSet set;
    EXPECT_EQ(IterationOrder(set), std::vector<long> {}); // empty: 0 at once
    for (long v : {1, 17, 2, 33, 15}) { // 1, 17 and 33 share bucket 1
        set.addItem(v);
    }
    // Bucket 15, then bucket 2, then bucket 1 read newest first: 33, 17, 1.
    EXPECT_EQ(IterationOrder(set), (std::vector<long> {15, 2, 33, 17, 1}));
}

TEST(HashTableTest, AnEqualItemReplacesTheStoredOneAndKeepsTheCount)
{
    using dCocoa::dObject;
    using Dict = dCocoa::CDictT<dObject*, dObject*, dCocoa::CocoaPolicyT>;
    Owned<dCocoa::dProbe> key(NewProbe("key"));
    Owned<dCocoa::dProbe> first(NewProbe("first"));
    Owned<dCocoa::dProbe> second(NewProbe("second"));
    {
        Dict dict;
        dict.setValueForKey(first.get(), key.get());
        // The test holds one reference, and the dictionary retains both the key and the value.
        EXPECT_EQ(first->_get_retainCount(), 2);
        EXPECT_EQ(key->_get_retainCount(), 2);
        dict.setValueForKey(second.get(), key.get());
        EXPECT_EQ(dict.count(), 1);
        EXPECT_EQ(first->_get_retainCount(), 1); // released when replaced
        EXPECT_EQ(second->_get_retainCount(), 2);
        EXPECT_EQ(key->_get_retainCount(), 2); // old key cell released, new one retained
        EXPECT_EQ(*dict.valueForKey(key.get()), second.get());
    }
    // Destroying the dictionary at scope end released the remaining value and key.
    EXPECT_EQ(second->_get_retainCount(), 1);
    EXPECT_EQ(key->_get_retainCount(), 1);
}

} // namespace
