/*
 * Tests CArrayT's growth and shrink rules and its edit, search and removal calls, then the uALGO
 * linear search and byte hashes. Items copies an array into a vector for comparison. Filled builds
 * a heap array, which each case then owns through a unique_ptr.
 */
#include "objects/runtime/CArrayT.h"
#include "objects/runtime/uALGO.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dCocoa::CArrayT;

std::vector<int> Items(const CArrayT<int>& array)
{
    std::vector<int> items;
    for (long i = 0; i < array.count(); ++i) {
        items.push_back(array.itemAtIndex(i));
    }
    return items;
}

CArrayT<int>* Filled(std::initializer_list<int> items)
{
    auto* array = new CArrayT<int>();
    for (int item : items) {
        array->addItem(item);
    }
    return array;
}

TEST(ArrayEngineTest, GrowsByTheAutomaticStep)
{
    CArrayT<int> array;
    std::vector<long> capacities;
    for (int i = 1; i <= 6; ++i) {
        array.addItem(i);
        capacities.push_back(array.capacity());
    }
    // 1 on the first addition, 5 on the second, 9 on the sixth.
    EXPECT_EQ(capacities, (std::vector<long> {1, 5, 5, 5, 5, 9}));

    CArrayT<int> full;
    // -1 as the step keeps the automatic one; exactly 32 items fill the array, so the next
    // addition must grow it.
    full.setCapacity(32, -1);
    for (int i = 0; i < 32; ++i) {
        full.addItem(i);
    }
    ASSERT_EQ(full.capacity(), 32);
    full.addItem(32);
    EXPECT_EQ(full.capacity(), 36); // 32 / 8 more
}

TEST(ArrayEngineTest, AStepOfTheCallerReplacesTheAutomaticOne)
{
    CArrayT<int> array;
    // With a step of 10, the first addition reserves 10 and the eleventh grows to 20.
    array.setCapacity(0, 10);
    array.addItem(1);
    EXPECT_EQ(array.capacity(), 10);
    for (int i = 0; i < 10; ++i) {
        array.addItem(i);
    }
    EXPECT_EQ(array.capacity(), 20);
}

TEST(ArrayEngineTest, ShrinksOnlyBelowHalfTheCapacity)
{
    CArrayT<int> array;
    array.setCapacity(8, -1);
    for (int i = 0; i < 8; ++i) {
        array.addItem(i);
    }
    std::vector<long> capacities;
    // Worked: with 8 slots, counts 7 to 4 keep 8. At 3, below half of 8, it shrinks to 3. At 2 it
    // stays, as half of 3 is 1.5. At 1 it shrinks to 1, and at 0 to 0.
    while (array.count() > 0) {
        array.removeObjectAtIndex(0);
        capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<long> {8, 8, 8, 8, 3, 3, 1, 0}));
}

TEST(ArrayEngineTest, EditsKeepTheOtherElementsInOrder)
{
    struct Case {
        const char* name;
        void (*edit)(CArrayT<int>&);
        std::vector<int> expected;
    };
    // Ranges are location then length: {1, 2} covers indices 1 and 2.
    const Case cases[] = {
        {"insert in the middle",
            [](CArrayT<int>& a) {
                int v = 9;
                a.insertObjectAtIndex(&v, 1);
            },
            {1, 9, 2, 3, 4}},
        {"insert at the end",
            [](CArrayT<int>& a) {
                int v = 9;
                a.insertObjectAtIndex(&v, 4);
            },
            {1, 2, 3, 4, 9}},
        {"replace",
            [](CArrayT<int>& a) {
                int v = 9;
                a.replaceObjectAtIndexWithObject(2, &v);
            },
            {1, 2, 9, 4}},
        {"replace with itself",
            [](CArrayT<int>& a) { a.replaceObjectAtIndexWithObject(2, a.objectAtIndex(2)); },
            {1, 2, 3, 4}},
        {"add an own element", [](CArrayT<int>& a) { a.addObject(a.objectAtIndex(0)); },
            {1, 2, 3, 4, 1}},
        {"remove range",
            [](CArrayT<int>& a) {
                a.removeObjectsInRange({1, 2});
            },
            {1, 4}},
        {"set range inside",
            [](CArrayT<int>& a) {
                int v[] = {7, 8};
                a.setObjectsToRange(v, {1, 2}, false);
            },
            {1, 7, 8, 4}},
        {"set range and truncate",
            [](CArrayT<int>& a) {
                int v[] = {7};
                // true cuts the array after the written range, so 3 and 4 go.
                a.setObjectsToRange(v, {1, 1}, true);
            },
            {1, 7}},
        {"set range past the end",
            [](CArrayT<int>& a) {
                int v[] = {7, 8, 9};
                // Writing from index 3 overwrites the 4 and appends the rest.
                a.setObjectsToRange(v, {3, 3}, false);
            },
            {1, 2, 3, 7, 8, 9}},
        {"replace with shorter",
            [](CArrayT<int>& a) {
                std::unique_ptr<CArrayT<int>> other(Filled({7}));
                a.replaceObjectsInRangeWithObjectsFromArray({1, 2}, other.get());
            },
            {1, 7, 4}},
        {"replace with longer",
            [](CArrayT<int>& a) {
                std::unique_ptr<CArrayT<int>> other(Filled({7, 8, 9}));
                a.replaceObjectsInRangeWithObjectsFromArray({1, 1}, other.get());
            },
            {1, 7, 8, 9, 3, 4}},
        {"replace from a range of itself",
            [](CArrayT<int>& a) {
                // The source range belongs to the array being changed: index 0 becomes the 3 and 4
                // as they were before the edit.
                a.replaceObjectsInRangeWithObjectsFromArrayRange({0, 1}, &a, {2, 2});
            },
            {3, 4, 2, 3, 4}},
        {"replace with null",
            [](CArrayT<int>& a) {
                // Null replaces the range with nothing, removing indices 0 and 1.
                a.replaceObjectsInRangeWithObjectsFromArray({0, 2}, nullptr);
            },
            {3, 4}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CArrayT<int>> array(Filled({1, 2, 3, 4}));
        c.edit(*array);
        EXPECT_EQ(Items(*array), c.expected) << c.name;
    }
}

TEST(ArrayEngineTest, SearchesAndRemovesEqualElementsInARange)
{
    std::unique_ptr<CArrayT<int>> array(Filled({5, 1, 5, 2, 5, 5}));
    const int five = 5;
    const int absent = 7;
    EXPECT_EQ(array->indexOfObject(&five), 0);
    EXPECT_EQ(array->indexOfObject(&absent), -1);
    // An empty array also gives -1.
    EXPECT_EQ(CArrayT<int>().indexOfObject(&five), -1);

    array->removeObjectInRange(&five, {1, 4}); // indices 1..4: the 5s at 2 and 4
    EXPECT_EQ(Items(*array), (std::vector<int> {5, 1, 2, 5}));
}

TEST(SearchTest, LinearSearchWalksEitherWay)
{
    const int items[] = {3, 1, 3, 2};
    const int key = 3;
    auto compare = [](const void* element, const void* k, const void*) {
        return *static_cast<const int*>(element) == *static_cast<const int*>(k) ? 0 : 1;
    };
    using dCocoa::uALGO::linearSearch;
    // After the key come the start index, direction, bound, element size, a comparer returning 0
    // on a match, and a context. Going forward the bound is exclusive: from 1 with bound 2, only
    // index 1 is tried. Going backward from 3 the search reaches index 0.
    EXPECT_EQ(linearSearch(items, &key, 0, true, 4, sizeof(int), compare, nullptr), 0);
    EXPECT_EQ(linearSearch(items, &key, 1, true, 4, sizeof(int), compare, nullptr), 2);
    EXPECT_EQ(linearSearch(items, &key, 1, true, 2, sizeof(int), compare, nullptr), -1);
    EXPECT_EQ(linearSearch(items, &key, 3, false, 0, sizeof(int), compare, nullptr), 2);
    EXPECT_EQ(linearSearch(items, &key, 1, false, 0, sizeof(int), compare, nullptr), 0);
}

TEST(SearchTest, HashesMultiplyBy257OverSignedBytes)
{
    using namespace dCocoa::uALGO;
    EXPECT_EQ(hashFromString(""), 0u);
    EXPECT_EQ(hashFromString("A"), 65u);
    // Each byte is added to the running hash times 257: "AB" gives 65 * 257 + 66 = 16771.
    EXPECT_EQ(hashFromString("AB"), 65u * 257 + 66);
    const signed char bytes[] = {-1, 1};
    // Bytes count as signed, so -1 then 1 gives -257 + 1 = -256, wrapped to unsigned. The next
    // check shows that string hashing treats the char 0xff as -1 too.
    EXPECT_EQ(hashFromByteSequence(bytes, 2), static_cast<uint32_t>(-257 + 1));
    EXPECT_EQ(hashFromString("\xff\x01"), hashFromByteSequence(bytes, 2));
}

} // namespace
