/*
 * Tests the byte buffer object and the tagged value and number objects. The buffer either copies
 * bytes, borrows them without freeing, or adopts a heap array that it frees with delete[].
 * setBytes can switch between these modes even when its source is the object's current buffer.
 * Values compare by their type tag as well as their contents, numbers work as dictionary keys, and
 * the unique id objects are expected to compare equal.
 */
#include "ProbeObject.h"

#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dData.h"
#include "objects/runtime/dDict.h"
#include "objects/runtime/dNumber.h"
#include "objects/runtime/dString.h"
#include "objects/runtime/dUuid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using dCocoa::dData;
using dCocoa::dValue;

// Returns an allocated but uninitialised value; each caller chains one of the init methods onto
// it.
dValue* NewValue()
{
    return dValue::_alloc_impl();
}

TEST(DataObjectTest, OwnsCopiesBorrowsOrAdoptsTheBytes)
{
    const char text[] = "abc";
    Owned<dData> copied(dData::_alloc_impl()->initWithBytes(text, 3));
    // initWithBytes keeps its own copy, so its pointer differs from the source array.
    EXPECT_NE(copied->bytes(), static_cast<const void*>(text));
    EXPECT_EQ(std::memcmp(copied->bytes(), "abc", 3), 0);

    char borrowedBytes[] = "xyz";
    {
        // The false flag means the bytes are borrowed: the object points at the caller's stack
        // array and must not free it.
        Owned<dData> borrowed(dData::_alloc_impl()->initWithBytesNoCopy(borrowedBytes, 3, false));
        EXPECT_EQ(borrowed->bytes(), static_cast<const void*>(borrowedBytes));
        EXPECT_EQ(borrowed->length(), 3u);
    } // not freed: the sanitizer would report freeing a stack buffer
    {
        auto* heap = new unsigned char[4] {1, 2, 3, 4};
        Owned<dData> adopted(dData::_alloc_impl()->initWithBytesNoCopy(heap, 4, true));
        EXPECT_EQ(adopted->bytes(), static_cast<const void*>(heap));
    } // freed with delete[]: the sanitizer reports a leak otherwise

    // A zero length gives a null byte pointer, and a null source gives length zero even when the
    // count is nonzero.
    Owned<dData> empty(dData::_alloc_impl()->initWithBytes(text, 0));
    EXPECT_EQ(empty->bytes(), nullptr);
    EXPECT_EQ(empty->length(), 0u);
    Owned<dData> fromNull(dData::_alloc_impl()->initWithBytes(nullptr, 5));
    EXPECT_EQ(fromNull->length(), 0u);
}

TEST(DataObjectTest, SetBytesSwitchesBetweenModesWithoutLosingTheSource)
{
    auto* heap = new unsigned char[3] {7, 8, 9};
    Owned<dData> data(dData::_alloc_impl()->initWithBytesNoCopy(heap, 3, true));
    // The source is the buffer the object currently adopts, so the bytes have to be copied before
    // that buffer is let go; index 2 still reads 9 afterwards.
    data->setBytes(data->bytes(), 3, dData::kOwnCopied); // the source is the adopted buffer
    ASSERT_EQ(data->length(), 3u);
    EXPECT_EQ(static_cast<const unsigned char*>(data->bytes())[2], 9);
    data->setBytes("hello", 5, dData::kOwnCopied);
    data->setBytes("hi", 2, dData::kOwnCopied); // refills the same array, shrinking it
    ASSERT_EQ(data->length(), 2u);
    EXPECT_EQ(std::memcmp(data->bytes(), "hi", 2), 0);
    // initWithData copies the two bytes the other object currently holds.
    Owned<dData> again(dData::_alloc_impl()->initWithData(data.get()));
    EXPECT_EQ(std::memcmp(again->bytes(), "hi", 2), 0);
}

TEST(ValueObjectTest, EqualityFollowsTheTypeTag)
{
    dCocoa::dAutoPool* pool = dCocoa::dAutoPool::_alloc_impl()->init();
    struct Case {
        const char* name;
        dValue* a;
        dValue* b;
        bool equal;
    };
    int target = 0;
    // Equality needs matching tags: int 1 and bool true differ, and so do float 1 and double 1,
    // while a number of 5 matches an int value of 5. Signed zeros compare equal and NaN never
    // equals NaN, as IEEE comparison gives. Strings compare by text.
    const Case cases[] = {
        {"number and value of 5", dCocoa::dNumber::numberWithInteger(5), NewValue()->initWithInt(5),
            true},
        {"int 1 and bool true", NewValue()->initWithInt(1), NewValue()->initWithBool(true), false},
        {"bools by truth", NewValue()->initWithBool(true), NewValue()->initWithBool(true), true},
        {"float zeros", NewValue()->initWithFloat(0.0f), NewValue()->initWithFloat(-0.0f), true},
        {"double zeros", NewValue()->initWithDouble(0.0), NewValue()->initWithDouble(-0.0), true},
        {"double NaNs", NewValue()->initWithDouble(std::nan("")),
            NewValue()->initWithDouble(std::nan("")), false},
        {"pointers", NewValue()->initWithPtr(&target), NewValue()->initWithPtr(&target), true},
        {"strings by text",
            NewValue()->initWithString(dCocoa::dString::_alloc_impl()->initWithCString("k")),
            NewValue()->initWithString(dCocoa::dString::_alloc_impl()->initWithCString("k")), true},
        {"float and double", NewValue()->initWithFloat(1.0f), NewValue()->initWithDouble(1.0),
            false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->isEqual(c.b), c.equal) << c.name;
        // Hashes only have to match for pairs that are equal.
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash()) << c.name;
        }
        // The dNumber comes from numberWithInteger and is not owned here, so the pool releases it;
        // every other value was allocated in the table and is released here.
        if (c.a->runtimeClass() != dCocoa::dNumber::staticClass()) {
            c.a->release();
        }
        c.b->release();
    }
    pool->release();
}

TEST(ValueObjectTest, NumbersServeAsDictionaryKeys)
{
    dCocoa::dAutoPool* pool = dCocoa::dAutoPool::_alloc_impl()->init();
    Owned<dCocoa::dDict> dict(dCocoa::dDict::_alloc_impl());
    Owned<dCocoa::dProbe> value(NewProbe("v"));
    // The key stored is a dNumber of 4. An int value of 4 finds the entry, but a float 4.0 does
    // not, because its tag differs.
    dict->setValueForKey(value.get(), dCocoa::dNumber::numberWithInteger(4));
    Owned<dValue> key(NewValue()->initWithInt(4));
    EXPECT_EQ(dict->objectForKeyObject(key.get()), value.get());
    EXPECT_EQ(dict->objectForKeyObject(dCocoa::dNumber::numberWithFloat(4.0f)), nullptr);
    EXPECT_EQ(dCocoa::dNumber::staticClass()->superClass(), dCocoa::dObject::staticClass());
    pool->release();
}

TEST(ValueObjectTest, ValuesReadBackAsStored)
{
    int target = 0;
    Owned<dValue> pointer(NewValue()->initWithPtr(&target));
    // A pointer value reads back as its address through integerValue.
    EXPECT_EQ(pointer->integerValue(), reinterpret_cast<intptr_t>(&target));
    Owned<dValue> negative(NewValue()->initWithInt(-3));
    EXPECT_EQ(negative->intValue(), -3);
    EXPECT_EQ(negative->integerValue(), -3);
    // A nonzero int such as -3 reads as true.
    EXPECT_TRUE(negative->boolValue());
    Owned<dValue> no(NewValue()->initWithBool(false));
    EXPECT_FALSE(no->boolValue());
}

TEST(UuidTest, UniqueIdsAreAllEqual)
{
    Owned<dCocoa::dUuid> a(dCocoa::dUuid::_alloc_impl()->initWithUniqueId());
    Owned<dCocoa::dUuid> b(dCocoa::dUuid::_alloc_impl()->initWithUniqueId());
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_EQ(a->bytes()[15], 255);
}

} // namespace
