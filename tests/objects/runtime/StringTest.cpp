/*
 * Tests the string object: widening bytes into 16-bit units and narrowing them back, copying by
 * count, the format directives, comparison, path components, case mapping, interning and copies.
 * Each test runs inside an autorelease pool that SetUp creates and TearDown releases, so strings
 * from the convenience constructors are never released by the tests themselves. The expectations
 * record current behaviour, including directives that are left unexpanded.
 */
#include "ProbeObject.h"

#include "objects/runtime/dAutoPool.h"
#include "objects/runtime/dDict.h"
#include "objects/runtime/dString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dCocoa::dString;

// Each test runs inside a pool, as the application's frames do.
class StringTest : public ::testing::Test {
protected:
    void SetUp() override { m_pPool = dCocoa::dAutoPool::_alloc_impl()->init(); }
    void TearDown() override { m_pPool->release(); }

    // Strings made here are not released by the tests; the fixture's pool drops them.
    static dString* Text(const char* text) { return dString::stringWithUTF8String(text); }

    dCocoa::dAutoPool* m_pPool = nullptr;
};

TEST_F(StringTest, BytesWidenBySignExtensionAndNarrowBack)
{
    // A lone 0xE9 byte is not valid UTF-8, so it is widened by sign extension to 0xFFE9 instead of
    // being decoded. Narrowing keeps the low byte, so encodings 0 and 3 return the original bytes,
    // while encoding 4 gives null.
    dString* s = Text("A\xe9");
    ASSERT_EQ(s->length(), 2u);
    EXPECT_EQ(s->cString()[0], 0x0041);
    EXPECT_EQ(s->cString()[1], 0xFFE9);
    EXPECT_STREQ(s->cStringUsingEncoding(0), "A\xe9");
    EXPECT_STREQ(s->cStringUsingEncoding(3), "A\xe9");
    EXPECT_EQ(s->cStringUsingEncoding(4), nullptr);
    EXPECT_EQ(dCocoa::_TOSTL(s), "A\xe9");
    // Multi-byte UTF-8 input comes back from encoding 0 byte for byte.
    const char utf8[] = "caf\xc3\xa9 \xe2\x82\xac";
    EXPECT_STREQ(Text(utf8)->cStringUsingEncoding(0), utf8);
    EXPECT_EQ(dString::stringWithUTF8String(nullptr), nullptr);
}

TEST_F(StringTest, AUnitWithALowZeroByteEndsTheNarrowedText)
{
    // 0x0100 has a zero low byte, so narrowing it produces a terminator. Both cStringUsingEncoding
    // and getCString stop after "a", while length still counts all three units.
    const char16_t units[] = {u'a', 0x0100, u'b'};
    dString* s = dString::stringWithCharacters(units, 3);
    EXPECT_EQ(s->length(), 3u);
    EXPECT_STREQ(s->cStringUsingEncoding(0), "a");
    char out[8];
    s->getCString(out, sizeof(out));
    EXPECT_STREQ(out, "a");
}

TEST_F(StringTest, CharactersAreCopiedByCount)
{
    dString* s = dString::stringWithCharacters(u"abcdef", 3);
    EXPECT_EQ(dCocoa::_TOSTL(s), "abc");
    EXPECT_EQ(s->length(), 3u);
    // kThroughTerminator makes the constructor count units up to the terminator itself, so
    // "abcdef" gives six units.
    dString* whole = dString::stringWithCharacters(u"abcdef", dString::kThroughTerminator);
    EXPECT_EQ(whole->length(), 6u);
    char16_t out[3] = {u'x', u'x', u'x'};
    // Only the first two units are written; out[2] keeps its 'x'.
    whole->getCharacters(out, 2);
    EXPECT_EQ(out[1], u'b');
    EXPECT_EQ(out[2], u'x');
}

TEST_F(StringTest, FormatsTheDirectivesItKnows)
{
    struct Case {
        const char* name;
        dString* result;
        const char* expected;
    };
    // A precision on %s limits the copy to three characters. An unknown length modifier, or a
    // width on a number, drops the directive and leaves only its final letter. A lone trailing
    // percent is dropped, and a null object prints as (null).
    const Case cases[] = {
        {"mixed", dString::stringWithFormat("%d-%s-%@", 7, "xy", Text("Q")), "7-xy-Q"},
        {"limited text", dString::stringWithFormat("%3s", "abcdef"), "abc"},
        {"unknown length modifier", dString::stringWithFormat("%ld"), "d"},
        {"float as single precision", dString::stringWithFormat("%f", 0.1), "0.100000"},
        {"unsigned", dString::stringWithFormat("%lu", 4000000000u), "4000000000"},
        {"negative int", dString::stringWithFormat("%i", -12), "-12"},
        {"percent", dString::stringWithFormat("100%%"), "100%"},
        {"trailing percent", dString::stringWithFormat("ab%"), "ab"},
        {"width on a number", dString::stringWithFormat("%3d", 5), "d"},
        {"null string", dString::stringWithFormat("[%@]", static_cast<dString*>(nullptr)),
            "[(null)]"},
        {"appending", Text("ab")->stringByAppendingString(Text("cd")), "abcd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dCocoa::_TOSTL(c.result), c.expected) << c.name;
    }
    // initWithFormat returns a string the caller owns, unlike the pooled convenience constructors,
    // which is why it is wrapped in Owned.
    Owned<dString> formatted(dString::_alloc_impl()->initWithFormat(Text("%d+%d"), 1, 2));
    EXPECT_EQ(dCocoa::_TOSTL(formatted.get()), "1+2");
}

TEST_F(StringTest, ComparesUnitsOrCaseInsensitiveBytes)
{
    // The case-insensitive compare works byte by byte: "ab" against "BA" compares a with b first
    // and gives -1. When one string is a prefix of the other, the longer one compares greater.
    EXPECT_EQ(Text("ab")->caseInsensitiveCompare(Text("BA")), -1);
    EXPECT_EQ(Text("Abc")->caseInsensitiveCompare(Text("aBC")), 0);
    EXPECT_EQ(Text("abc")->caseInsensitiveCompare(Text("AB")), 1);
    EXPECT_EQ(Text("abc")->compare(Text("abd")), -1);
    EXPECT_EQ(Text("b")->compare(Text("a")), 1);
    EXPECT_EQ(Text("same")->compare(Text("same")), 0);
    EXPECT_TRUE(Text("x")->isEqualToString(Text("x")));
    EXPECT_FALSE(Text("x")->isEqualToString(Text("xy")));
    // Comparing with an object of another class gives unequal.
    EXPECT_FALSE(Text("x")->isEqual(dCocoa::dAutoPool::currentPool()));
}

TEST_F(StringTest, PathComponents)
{
    struct Case {
        const char* path;
        const char* last;
        const char* deleted;
    };
    // A trailing slash is ignored when taking the last component. The root stays "/" in both
    // columns, and a name with no slash leaves nothing once its last component is deleted.
    const Case cases[] = {
        {"abc", "abc", ""},
        {"a/bc", "bc", "a"},
        {"a/bc/", "bc", "a"},
        {"/abc", "abc", "/"},
        {"/", "/", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dCocoa::_TOSTL(Text(c.path)->lastPathComponent()), c.last) << c.path;
        EXPECT_EQ(dCocoa::_TOSTL(Text(c.path)->stringByDeletingLastPathComponent()), c.deleted)
            << c.path;
    }
    // The returned component does not include the trailing slash, so "bc" has length two.
    EXPECT_EQ(Text("a/bc/")->lastPathComponent()->length(), 2u);
}

TEST_F(StringTest, CaseMappingReturnsTheSameObject)
{
    dString* s = Text("MiXed");
    // Case mapping returns the receiver itself, so the test compares pointers.
    EXPECT_EQ(s->lowercaseString(), s);
    EXPECT_EQ(s->uppercaseString(), s);
}

TEST_F(StringTest, InternedLiteralsAreSharedAndPermanent)
{
    const char16_t first[] = u"scale_anim_in";
    const char16_t second[] = u"scale_anim_in";
    // 14 counts the 13 letters plus the terminator. Identical text from a different array yields
    // the same interned object.
    dString* a = dString::_intern(first, 14);
    EXPECT_EQ(dString::_intern(second, 14), a);
    // The retain count is the permanent value, so the release and retain that follow leave the
    // object alive.
    EXPECT_EQ(a->_get_retainCount(), dCocoa::dObject::kPermanentRetainCount);
    a->release();
    a->retain();
    EXPECT_EQ(a->length(), 14u); // the literal's terminator was counted

    // A plain string with the same letters matches the interned one in both directions and hashes
    // the same.
    dString* plain = Text("scale_anim_in");
    EXPECT_TRUE(a->isEqualToString(plain));
    EXPECT_TRUE(plain->isEqual(a));
    EXPECT_EQ(a->hash(), plain->hash());
}

TEST_F(StringTest, AnInternedKeyFindsAPlainEqualOne)
{
    Owned<dCocoa::dDict> dict(dCocoa::dDict::_alloc_impl());
    Owned<dCocoa::dProbe> value(NewProbe("v"));
    // The interned key's count of 9 includes the terminator, and a plain "anim_key" still finds
    // the same entry.
    dict->setValueForKey(value.get(), dString::_intern(u"anim_key", 9));
    EXPECT_EQ(dict->objectForKeyObject(Text("anim_key")), value.get());
}

TEST_F(StringTest, CopiesAreOwnedAndIndependent)
{
    dString* s = Text("abc");
    // copy returns a new object holding one reference for the caller, so Owned releases it while
    // the source stays in the pool.
    Owned<dString> copy(s->copy());
    EXPECT_NE(copy.get(), s);
    EXPECT_EQ(copy->_get_retainCount(), 1);
    EXPECT_TRUE(copy->isEqualToString(s));
}

} // namespace
