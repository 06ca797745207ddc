// Damaged packs and failed allocations: refused with nothing changed, and
// never read outside the bytes given.
#include "files/io/IOTestSupport.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LocalizationTest::Bytes;
using LocalizationTest::Format;
using LocalizationTest::MakePack;
using LocalizationTest::Text;
using Qorv::Localization::LocalizationManager;

// Version 5, little-endian, wide, hashed: N at 4, T at 6, ids at 10, offsets at 18.
Bytes TwoStrings()
{
    // The result is 38 bytes: N = 2, T = 6 (the units of "ab\0cd\0"), ids at 10..17, and offsets
    // 26 and 32 at 18..25, followed by the two texts. Every byte position used by the cases below
    // is worked from this layout.
    return MakePack({{1, u"ab"}, {2, u"cd"}});
}

// Writes the value little-endian into the four bytes at `at`, which matches the byte order of
// TwoStrings. `at + 3` must lie inside the pack.
void Put32(Bytes& pack, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        pack[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(StringPackDamageTest, DamagedPacksAreRefusedAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    // Each case starts from a valid pack and breaks one thing. The size is cut inside T (8) or
    // inside the offset table (20); a count, length or offset is pushed past the file; an offset
    // points into the header, onto another string or before an earlier one; or the text loses its
    // closing zero unit or half of one.
    const Case cases[] = {
        {"empty", [] { return Bytes(); }},
        {"one byte", [] { return Bytes {5}; }},
        {"header cut",
            [] {
                Bytes p = TwoStrings();
                p.resize(8);
                return p;
            }},
        {"count beyond the file",
            [] {
                Bytes p = TwoStrings();
                // This raises the high byte of the big-endian count, making N 258, and the tables
                // for that many strings need far more than 38 bytes.
                p[4] = 1;
                return p;
            }},
        {"tables cut",
            [] {
                Bytes p = TwoStrings();
                p.resize(20);
                return p;
            }},
        {"offset past the end",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 22, 5000);
                return p;
            }},
        {"offset at the end",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 22, uint32_t(p.size()));
                return p;
            }},
        {"offset into the tables",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 18, 4);
                return p;
            }},
        {"offset near 4 GiB",
            [] {
                Bytes p = TwoStrings();
                // The value is close enough to the 32-bit limit that adding a string's length to
                // it would wrap round to a small number.
                Put32(p, 22, 0xFFFFFFFE);
                return p;
            }},
        {"no terminator",
            [] {
                Bytes p = TwoStrings();
                p.resize(p.size() - 2);
                return p;
            }},
        {"odd tail",
            [] {
                Bytes p = TwoStrings();
                p.resize(p.size() - 1);
                return p;
            }},
        {"text length beyond the file",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 6, 0x7FFFFFFF);
                return p;
            }},
        {"text length too short",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 6, 3);
                return p;
            }},
        {"strings overlap",
            [] {
                Bytes p = TwoStrings();
                // Offset 28 lands inside "ab\0" (bytes 26..31), so the second string would start
                // within the first.
                Put32(p, 22, 28);
                return p;
            }},
        {"string shared by two ids",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 22, 26);
                return p;
            }},
        {"second before the first",
            [] {
                Bytes p = TwoStrings();
                Put32(p, 18, 32);
                Put32(p, 22, 26);
                return p;
            }},
        {"odd distance",
            [] {
                // Version 4 has no T field, so the ids sit at 6..13, the offsets at 14..21 and the
                // text at 22. Adding 1 to the low byte at 18 moves the second offset from 28 to
                // 29, an odd number of bytes into the text. The appended zero keeps a whole zero
                // unit (bytes 33..34) reachable from 29, so the odd distance is the only fault.
                Bytes p = MakePack({{1, u"ab"}, {2, u"cd"}}, Format(4, true, true, true));
                p.push_back(0);
                p[18] += 1;
                return p;
            }},
        {"narrow offset past the end",
            [] {
                // Version 2 keeps its 16-bit offset big-endian at bytes 4..5 even in a
                // little-endian pack. Setting byte 4 turns the offset 6 into 0xFF06, far past the
                // 10-byte pack.
                Bytes p = MakePack({{0, u"x"}}, Format(2, true, false, false));
                p[4] = 0xFF;
                return p;
            }},
    };
    // Each case gets its own allocator and manager, so a leak or a stale string left by one case
    // cannot hide a fault in another.
    for (const Case& c : cases) {
        IOTest::MallocAllocator allocator;
        LocalizationTest::FixedLanguage device("en");
        {
            // The inner scope destroys the manager before mnLive is read, so the count includes
            // every block the manager frees on destruction.
            LocalizationManager manager(&device, &allocator, nullptr, nullptr);
            const Bytes good = MakePack({{1, u"kept"}});
            ASSERT_EQ(manager.AddStrings(good.data(), uint32_t(good.size())), 0);
            const Bytes bad = c.make();
            // -1 means the pack was refused. The checks after it show that id 1 from the earlier
            // pack is untouched, that id 2 from the damaged pack never appeared, and that no pack
            // entry was kept.
            EXPECT_EQ(manager.AddStrings(bad.data(), uint32_t(bad.size())), -1) << c.name;
            EXPECT_EQ(Text(manager.GetString(1)), u"kept") << c.name;
            EXPECT_EQ(manager.GetString(2), nullptr) << c.name;
            EXPECT_EQ(manager.GetPackCount(), 1) << c.name;
        }
        EXPECT_EQ(allocator.mnLive, 0) << c.name;
    }
}

TEST(StringPackDamageTest, NullPackIsRefused)
{
    LocalizationTest::FixedLanguage device("en");
    LocalizationManager manager(&device, &IOTest::Allocator(), nullptr, nullptr);
    // A null pointer is refused whatever size comes with it, and mode 0 shows that not even
    // kModeLoaded was set.
    EXPECT_EQ(manager.AddStrings(nullptr, 100), -1);
    EXPECT_EQ(manager.GetMode(), 0u);
}

TEST(StringPackDamageTest, FailedAllocationChangesNothing)
{
    struct Case {
        const char* name;
        StringPack::PackFormat format;
    };
    const Case cases[]
        = {{"hashed", StringPack::kDefaultFormat}, {"indexed", Format(3, true, true, false)}};
    for (const Case& c : cases) {
        // The allocator's failure setting is applied only around the second AddStrings, once for
        // each value from 0 to 7, so the first pack is always allocated normally.
        for (int failAfter = 0; failAfter < 8; ++failAfter) {
            IOTest::MallocAllocator allocator;
            LocalizationTest::FixedLanguage device("en");
            {
                LocalizationManager manager(&device, &allocator, nullptr, nullptr);
                const Bytes first = MakePack({{0, u"zero"}, {1, u"one"}}, c.format);
                const Bytes second = MakePack({{0, u"ZERO"}, {1, u"ONE"}, {2, u"TWO"}}, c.format);
                ASSERT_EQ(manager.AddStrings(first.data(), uint32_t(first.size())), 0);
                allocator.mnFailAfter = failAfter;
                const int number = manager.AddStrings(second.data(), uint32_t(second.size()));
                allocator.mnFailAfter = -1;
                // 1 is the second pack's number. Any other outcome must be -1 with the first
                // pack's texts and a pack count of 1, never a mix such as "zero" alongside "ONE".
                const bool added = number == 1;
                EXPECT_TRUE(added || number == -1) << c.name << failAfter;
                EXPECT_EQ(Text(manager.GetString(0)), added ? u"ZERO" : u"zero")
                    << c.name << failAfter;
                EXPECT_EQ(Text(manager.GetString(1)), added ? u"ONE" : u"one")
                    << c.name << failAfter;
                EXPECT_EQ(manager.GetPackCount(), added ? 2 : 1) << c.name << failAfter;
            }
            EXPECT_EQ(allocator.mnLive, 0) << c.name << failAfter;
        }
    }
}

} // namespace
