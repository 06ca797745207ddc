/*
 * Tests preference persistence through the CFPreferences calls. Binary values are stored as dData
 * under dString keys, and synchronising writes a file of length-prefixed records sorted by key
 * bytes. After a restart, values are read back from that file. A damaged file keeps the records
 * before the damage and is moved aside on the next write. Also covers text and unknown record
 * types, removal, empty values, temporary-file cleanup and a failing write. Record builds the
 * exact expected bytes, and PreferencesReadTest runs one loader check per hand-made file.
 */
#include "objects/PrefsFixture.h"

#include "objects/runtime/CPreferencesHolder.h"
#include "objects/runtime/dData.h"
#include "objects/runtime/dString.h"

#include <filesystem>
#include <optional>

namespace {

using Bytes = std::vector<unsigned char>;
using dCocoa::dData;
using dCocoa::dString;

// Owns one reference of an object made for a call.
template <typename T> struct Ref {
    // Owns one reference and releases it at scope end. A null pointer is allowed.
    T* p;
    ~Ref()
    {
        if (p != nullptr) {
            p->release();
        }
    }
};

Ref<dString> Key(const std::string& text)
{
    // The temporary Ref lives until the end of the caller's full expression, so the key string
    // survives the preferences call and is released afterwards.
    return {dString::_alloc_impl()->initWithCString(text.c_str())};
}

void Set(const std::string& key, const Bytes* value)
{
    // A null value passes null data, which removes the key, as RemovedAndEmptyValuesAreNotWritten
    // shows.
    Ref<dData> data {value == nullptr
            ? nullptr
            : dData::_alloc_impl()->initWithBytes(value->data(), value->size())};
    CFPreferencesSetAppValueData(Key(key).p, data.p, kCFPreferencesCurrentApplication);
}

// The stored bytes, or nullopt when the key has no binary value.
std::optional<Bytes> Get(const std::string& key)
{
    Ref<dCocoa::dObject> value {
        CFPreferencesCopyAppValue(Key(key).p, kCFPreferencesCurrentApplication)};
    // A missing key, a text value or an unknown type all fail this cast and give nullopt.
    const auto* data = dynamic_cast<const dData*>(value.p);
    if (data == nullptr) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const unsigned char*>(data->bytes());
    return Bytes(bytes, bytes + data->length());
}

// Each field is a 32-bit little-endian value (low byte first). The first field counts the key and
// value plus the four 4-byte fields. For key "opt" and value {1, 2} that is 3 + 2 + 16 = 21, or
// 0x15.
Bytes Record(uint32_t type, const std::string& key, const Bytes& value)
{
    Bytes out;
    auto put = [&out](uint32_t v) {
        for (int s = 0; s < 32; s += 8) {
            out.push_back(static_cast<unsigned char>(v >> s));
        }
    };
    put(static_cast<uint32_t>(key.size() + value.size() + 16));
    put(type);
    put(static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    put(static_cast<uint32_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

using PreferencesFileTest = PrefsFixture;

TEST_F(PreferencesFileTest, WritesTheExactRecordLayout)
{
    const Bytes value {0x01, 0x02};
    Set("opt", &value);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    // Total length 21, type 0, key length 3 and "opt", value length 2 and the bytes 1, 2.
    const Bytes expected {0x15, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 'o', 'p', 't', 2, 0, 0, 0, 1, 2};
    EXPECT_EQ(readPrefsFile(), expected);
}

TEST_F(PreferencesFileTest, KeysAreWrittenInByteOrderAndSurviveARestart)
{
    const Bytes one {1}, two {2, 2}, three {3, 3, 3};
    Set("b", &one);
    Set("abc", &two);
    Set("ab", &three);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    // Byte order puts "ab" before "abc" before "b", whatever order the keys were set in.
    EXPECT_EQ(readPrefsFile(),
        Concat({Record(0, "ab", three), Record(0, "abc", two), Record(0, "b", one)}));

    restart();
    EXPECT_EQ(Get("abc"), two);
    EXPECT_EQ(Get("b"), one);
    EXPECT_EQ(Get("missing"), std::nullopt);
}

TEST_F(PreferencesFileTest, RemovedAndEmptyValuesAreNotWritten)
{
    const Bytes value(10, 7), empty;
    Set("gone", &value);
    Set("kept", &value);
    // The empty value is accepted, but the expected file below shows it is not written.
    Set("empty", &empty);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    Set("gone", nullptr);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    // Only "kept" remains: "gone" was removed and "empty" was skipped.
    EXPECT_EQ(readPrefsFile(), Record(0, "kept", value));
    EXPECT_EQ(Get("gone"), std::nullopt);
}

TEST_F(PreferencesFileTest, KeyLongerThanTheFileCarriesIsRefused)
{
    const Bytes value {9};
    Set(std::string(255, 'k'), &value);
    Set(std::string(256, 'k'), &value);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    restart();
    // A 255-byte key survives the round trip; a 256-byte key is not stored.
    EXPECT_EQ(Get(std::string(255, 'k')), value);
    EXPECT_EQ(Get(std::string(256, 'k')), std::nullopt);
}

// A file to load, keys that must load or must not, and whether the loader should treat the file as
// damaged.
struct ReadCase {
    const char* name;
    Bytes file;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    bool damaged;
};

// Gives gtest the case name when it prints a parameter.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferencesReadTest : public PrefsFixture, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(PreferencesReadTest, KeepsRecordsBeforeTheDamage)
{
    const ReadCase& c = GetParam();
    writePrefsFile(c.file);
    for (const std::string& key : c.present) {
        EXPECT_TRUE(Get(key).has_value()) << key;
    }
    for (const std::string& key : c.absent) {
        EXPECT_FALSE(Get(key).has_value()) << key;
    }
    // The next write keeps the damaged original aside instead of losing it.
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    const std::filesystem::path aside = prefsPath() + ".damaged";
    EXPECT_EQ(std::filesystem::exists(aside), c.damaged);
    if (c.damaged) {
        // The file set aside is the original damaged file, unchanged in size.
        EXPECT_EQ(std::filesystem::file_size(aside), c.file.size());
    }
}

// kA is 16 + 1 + 3 = 20 bytes.
const Bytes kA = Record(0, "a", {1, 2, 3});
const Bytes kB = Record(0, "b", {4});

Bytes Truncated(Bytes b, size_t cut)
{
    b.resize(b.size() - cut);
    return b;
}

Bytes WithValueLengthZero()
{
    Bytes r = Record(0, "z", {5});
    // Twelve bytes of header precede the 1-byte key at index 12, so index 13 is the low byte of
    // the value length. Zeroing it turns length 1 into 0.
    r[13] = 0; // value length field after the 1-byte key
    return r;
}

// Loading stops at the first damaged record: a short tail, a 256-byte key, a zero value length or
// a record length below four. Records before that point are kept, and all later ones, like "b",
// are lost. A repeated key or an empty file is not damage.
INSTANTIATE_TEST_SUITE_P(Files, PreferencesReadTest,
    ::testing::Values(ReadCase {"Whole", Concat({kA, kB}), {"a", "b"}, {}, false},
        ReadCase {"TruncatedInsideRecord", Concat({kA, Truncated(kB, 1)}), {"a"}, {"b"}, true},
        ReadCase {"KeyOf256", Concat({kA, Record(0, std::string(256, 'x'), {1}), kB}), {"a"}, {"b"},
            true},
        ReadCase {
            "ValueLengthZero", Concat({kA, WithValueLengthZero(), kB}), {"a"}, {"b", "z"}, true},
        ReadCase {
            "LaterDuplicateWins", Concat({kA, Record(0, "a", {9}), kB}), {"a", "b"}, {}, false},
        ReadCase {"RecordLengthBelowFour", Concat({kA, Bytes {2, 0, 0, 0, 0, 0}}), {"a"}, {}, true},
        ReadCase {"Empty", Bytes {}, {}, {"a"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFileTest, DuplicateKeyTakesTheLaterValue)
{
    writePrefsFile(Concat({kA, Record(0, "a", {9})}));
    // When a key appears twice, the value read later wins.
    EXPECT_EQ(Get("a"), Bytes {9});
}

TEST_F(PreferencesFileTest, TextValuesComeBackCutAtAZeroByte)
{
    // Type 1 is text and type 0 is binary. The same bytes come back cut at the zero byte as text
    // but whole as binary.
    writePrefsFile(
        Concat({Record(1, "t", {'h', 'i', 0, 'x'}), Record(0, "u", {'h', 'i', 0, 'x'})}));
    Ref<dCocoa::dObject> text {CFPreferencesCopyAppValue(Key("t").p, nullptr)};
    const auto* string = dynamic_cast<const dString*>(text.p);
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->cStringUsingEncoding(0), "hi");
    EXPECT_EQ(Get("u"), (Bytes {'h', 'i', 0, 'x'}));
    // A nullptr key gives nullptr.
    EXPECT_EQ(CFPreferencesCopyAppValue(nullptr, nullptr), nullptr);
}

TEST_F(PreferencesFileTest, UnknownTypesAreCarriedThroughButNotReturned)
{
    // Type 7 is not returned by a lookup, yet a write reproduces the record byte for byte.
    const Bytes file = Record(7, "odd", {1, 2});
    writePrefsFile(file);
    EXPECT_EQ(Get("odd"), std::nullopt);
    ASSERT_TRUE(CFPreferencesAppSynchronize(nullptr));
    EXPECT_EQ(readPrefsFile(), file);
}

TEST_F(PreferencesFileTest, WriteLeavesNoTemporaryFileBehind)
{
    const Bytes value {1};
    Set("k", &value);
    ASSERT_TRUE(CFPreferencesAppSynchronize(nullptr));
    // Only the final file may remain in Documents.
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir / "Documents")) {
        EXPECT_EQ(entry.path().filename(), "PrefCurApp.bin");
    }
}

TEST_F(PreferencesFileTest, UnwritableDirectoryFailsAndKeepsTheValuesInMemory)
{
    const Bytes value {4, 2};
    Set("k", &value);
    std::filesystem::remove_all(m_Dir / "Documents");
    // A directory with a child, sitting at the file's path, makes the write fail. The value stays
    // readable from memory.
    std::filesystem::create_directories(m_Dir / "Documents" / "PrefCurApp.bin" / "blocker");
    EXPECT_FALSE(CFPreferencesAppSynchronize(nullptr));
    EXPECT_EQ(Get("k"), value);
}

} // namespace
