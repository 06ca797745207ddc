// Persistence stores: delayed writes on the virtual clock, files of other
// versions, every value kind in every storage, merging, migration and the
// backup flag.
#include "SdkFixture.h"

#include "platform/os/BackupExclusion.h"
#include "platform/os/PosixFile.h"
#include "sdk/KorrinBase.h"
#include "sdk/KorrinError.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceImpl.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/KorrinPersistenceServiceImpl.h"
#include "sdk/foundation/Archiver.h"
#include "sdk/foundation/Dictionary.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using Korrin::Foundation::Archiver;
using Korrin::Foundation::Array;
using Korrin::Foundation::Bytes;
using Korrin::Foundation::Date;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;
using Platform::Os::PosixFile;

// The clock times (seconds) of the renames that put files in place.
struct WriteTimes {
    // The virtual clock read at each rename.
    const Platform::Os::VirtualFrameClock* clock;
    // Rename times in call order.
    std::vector<double> seconds;
};

// Fault hook that records the clock time of every rename and returns 0 for every call, so no call
// is failed.
int RecordRename(PosixFile::Call call, void* context)
{
    auto* times = static_cast<WriteTimes*>(context);
    if (call == PosixFile::kCallRename)
        times->seconds.push_back(double(times->clock->NowNanoseconds()) * 1e-9);
    return 0;
}

// One value of every kind the stores keep.
Dictionary EveryKind()
{
    // Edge values of every kind: a negative integer beyond 32 bits, text with bytes above 0x7F, an
    // empty string, data containing 0 and 255, a fractional date, a nested empty array and a
    // dictionary two levels deep.
    return Dictionary {{"bool", Value::boolean(true)}, {"integer", Value::integer(-1234567890123)},
        {"real", Value::real(0.1)}, {"text", Value("t\xC3\xA9xt")}, {"empty", Value("")},
        {"data", Bytes {0, 1, 255}}, {"date", Date {1546297200.25}},
        {"array", Array {Value::integer(1), Value("two"), Array {}}},
        {"dictionary", Dictionary {{"inner", Dictionary {{"x", Value::real(-2.5)}}}}}};
}

class PersistenceTest : public SdkTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mCore = Launch();
    }
    void TearDown() override
    {
        // The hook and the backup exclusions are cleared before the core goes, so neither outlives
        // a test that failed early.
        PosixFile::SetFaultHook(nullptr, nullptr);
        Platform::Os::BackupExclusion::Clear();
        mCore.reset();
        Fixture::TearDown();
    }
    std::shared_ptr<KorrinPersistenceServiceImpl> Service()
    {
        return KorrinPersistenceService::getComponent();
    }
    std::filesystem::path StoreFile(const std::string& id, int storage)
    {
        return KorrinPersistence::getPersistencePath(id, storage);
    }
    // The top-level dictionary of a store file.
    Dictionary FileArchive(const std::filesystem::path& path)
    {
        // Reads the whole file and unarchives it. A file that is missing or not an archive gives
        // an empty dictionary, so tests fail on their expectations rather than crash.
        const std::string text = SdkTest::ReadText(path);
        const auto value = Archiver::unarchive(Bytes(text.begin(), text.end()));
        return value ? value->dictionary() : Dictionary();
    }

    std::shared_ptr<KorrinBaseCore> mCore;
};

// A timer every 0.1 s changes the counter ten times, at 0.1 through 1.0 s. Each change postpones
// the delayed write, so the only rename comes 0.5 s after the last change, at 1.5 s.
TEST_F(PersistenceTest, TenChangesATenthApartAreWrittenOnceHalfASecondAfterTheLast)
{
    const auto store
        = KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageDocument);
    WriteTimes writes {&mClock, {}};
    PosixFile::SetFaultHook(RecordRename, &writes);
    int changes = 0;
    const auto tick = mLoop.AddRepeatingTimer(100000000, [&] {
        if (changes < 10)
            store->setValue(Value::integer(changes++), "counter");
    });
    // Runs to 3 s of virtual time, well past 1.5 s, so a second write would have been recorded.
    RunUntil(3);
    mLoop.RemoveTimer(tick);
    PosixFile::SetFaultHook(nullptr, nullptr);
    ASSERT_EQ(changes, 10);
    ASSERT_EQ(writes.seconds.size(), 1u);
    EXPECT_NEAR(writes.seconds[0], 1.5, 1e-9);
    // The written file holds the single counter key under "content".
    EXPECT_EQ(FileArchive(StoreFile("[APPLICATION]", 0)).get("content").dictionary().size(), 1u);
}

TEST_F(PersistenceTest, OnlyARealChangeMarksTheStoreChanged)
{
    auto store = std::static_pointer_cast<KorrinPersistenceImpl>(
        KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageCache));
    store->setValue(Value("same"), "key");
    EXPECT_TRUE(store->changed());
    store->synchronize();
    EXPECT_FALSE(store->changed());
    store->setValue(Value("same"), "key");
    store->setValue(Value(), "missing");
    EXPECT_FALSE(store->changed());
    store->setValue(Value(), "key");
    EXPECT_TRUE(store->changed());
}

TEST_F(PersistenceTest, AFileOfAnotherVersionStartsEmptyAndIsRewrittenAsTheCurrentOne)
{
    const std::filesystem::path path
        = StoreFile("[APPLICATION]", kKorrinPersistenceStorageDocument);
    // The content dictionary maps each key to an archived value.
    const Dictionary content {{"kept", *Archiver::archive(Value("old"))}};
    SdkTest::WriteBytes(path,
        *Archiver::archive(
            Dictionary {{"version", Value::integer(100)}, {"ecryption", Value::boolean(false)},
                {"backUp", Value::boolean(false)}, {"content", content}}));
    // Lowered to Info so the incompatibility message is printed and can be captured.
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelInfo);
    testing::internal::CaptureStdout();
    const auto store
        = KorrinPersistenceService::getAppPersistence(kKorrinPersistenceStorageDocument);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
        ::testing::HasSubstr("Incompatible persistence data with version 100 found for "
                             "id[[APPLICATION]] from storage document, expect version 101"));
    // Content from another version is dropped rather than read.
    EXPECT_TRUE(store->getValue("kept").isNull());
    store->setValue(Value("new"), "fresh");
    store->synchronize();
    EXPECT_EQ(FileArchive(path).get("version"), Value::integer(101));
}

TEST_F(PersistenceTest, EveryValueKindComesBackInEveryStorageAfterTheSdkRestarts)
{
    struct Case {
        int storage;
        bool encrypted;
    };
    const Case cases[]
        = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}, {1, true}, {2, true}};
    KorrinBase::setupKorrin();
    for (const Case& c : cases) {
        const auto store
            = Service()->getPersistence("every-" + std::to_string(c.encrypted), c.storage);
        store->setEncryption(c.encrypted);
        store->addEntriesFromDictionary(EveryKind());
    }
    // Tearing down and setting up again makes loadPersistenceById read the stores from their
    // files.
    KorrinBase::teardownKorrin();
    KorrinBase::setupKorrin();
    for (const Case& c : cases) {
        SCOPED_TRACE(KorrinPersistenceService::persistenceStorageToName(c.storage)
            + (c.encrypted ? " encrypted" : ""));
        const auto store
            = Service()->loadPersistenceById("every-" + std::to_string(c.encrypted), c.storage);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->encryption(), c.encrypted);
        for (const auto& [key, value] : EveryKind())
            EXPECT_EQ(store->getValue(key), value) << key;
    }
    // An encrypted file keeps its content as data under "*content" instead of a plain "content"
    // dictionary.
    const Dictionary encrypted = FileArchive(StoreFile("every-1", 0));
    EXPECT_FALSE(encrypted.contains("content"));
    EXPECT_EQ(encrypted.get("*content").kind(), Value::Kind::kData);
}

TEST_F(PersistenceTest, DocumentsCachesAndTheKeychainOutliveTheCoreTheTemporaryFolderDoesNot)
{
    // Stores the storage index as "n" in each of the four app stores.
    for (int storage = 0; storage < 4; ++storage)
        KorrinPersistenceService::getAppPersistence(storage)->setValue(
            Value::integer(storage), "n");
    // The terminate notification kills the core, which must then be revived before a new launch.
    Korrin::Foundation::NotificationCenter::defaultCenter().post(
        Korrin::Foundation::UIApplicationWillTerminateNotification);
    EXPECT_EQ(mCore->state(), KorrinBaseCore::kStateDead);
    KorrinBaseCore::revive();
    mCore = Launch();
    for (int storage = 0; storage < 4; ++storage) {
        // Only the temporary store comes back without its value.
        const Value expected
            = storage == kKorrinPersistenceStorageTemp ? Value() : Value::integer(storage);
        EXPECT_EQ(KorrinPersistenceService::getAppPersistence(storage)->getValue("n"), expected)
            << storage;
    }
}

TEST_F(PersistenceTest, MergePoliciesReplaceOverwriteOrKeep)
{
    struct Case {
        int policy;
        Dictionary expected;
    };
    // Replace takes their contents wholesale, dropping a. Overwrite keeps our a but lets theirs
    // win for b and add c. Keep lets ours win for b and only adds c.
    const Case cases[] = {
        {kKorrinPersistenceMergeReplace, {{"b", Value("theirs")}, {"c", Value("theirs")}}},
        {kKorrinPersistenceMergeOverwrite,
            {{"a", Value("ours")}, {"b", Value("theirs")}, {"c", Value("theirs")}}},
        {kKorrinPersistenceMergeKeep,
            {{"a", Value("ours")}, {"b", Value("ours")}, {"c", Value("theirs")}}},
    };
    const auto theirs = Service()->getPersistence("theirs", kKorrinPersistenceStorageTemp);
    // addEntries takes value and key pairs, so this sets b and c to "theirs".
    theirs->addEntries({Value("theirs"), Value("b"), Value("theirs"), Value("c")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        // A separate identifier per policy, so each case starts from its own store.
        auto ours = std::static_pointer_cast<KorrinPersistenceImpl>(Service()->getPersistence(
            "ours" + std::to_string(c.policy), kKorrinPersistenceStorageTemp));
        ours->addEntries({Value("ours"), Value("a"), Value("ours"), Value("b")});
        // Synchronized first, so the false changed() below shows the merge itself leaves the store
        // unmarked.
        ours->synchronize();
        ours->merge(*theirs, c.policy);
        EXPECT_FALSE(ours->changed());
        for (const char* key : {"a", "b", "c"})
            EXPECT_EQ(ours->getValue(key), c.expected.get(key)) << key;
    }
}

TEST_F(PersistenceTest, EntryListsStopAtTheFirstBadPairAndDictionariesSkipBadEntries)
{
    const auto store = Service()->getPersistence("entries", kKorrinPersistenceStorageTemp);
    testing::internal::CaptureStdout();
    // Pairs are value then key. "one" is set, but the integer at index 3 is not a valid key, so
    // processing stops there and "three" is never added.
    store->addEntries(
        {Value("1"), Value("one"), Value("2"), Value::integer(2), Value("3"), Value("three")});
    // The empty key, the null value and the unarchivable error are each skipped with one log line,
    // three in all, while "good" is still added.
    store->addEntriesFromDictionary(Dictionary {{"", Value("x")}, {"null", Value()},
        {"error", Value(KorrinError::errorWithErrorCode(1, "not archivable"))},
        {"good", Value("g")}});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store->getValue("one"), Value("1"));
    EXPECT_TRUE(store->getValue("three").isNull());
    EXPECT_EQ(store->getValue("good"), Value("g"));
    EXPECT_TRUE(store->getValue("error").isNull());
    EXPECT_THAT(output,
        ::testing::HasSubstr("Invalid key in KorrinPersistenceImpl::addEntries at index 3"));
    EXPECT_EQ(SdkTest::Occurrences(output, "KorrinPersistenceImpl::addEntriesInDictionary"), 3);
    EXPECT_EQ(store->getStringValue("one"), Value("1"));
    store->setValue(Value::integer(5), "five");
    // getStringValue gives null for a value that is not text.
    EXPECT_TRUE(store->getStringValue("five").isNull());
}

TEST_F(PersistenceTest, ComponentStoresAreNamedAfterTheComponent)
{
    const auto store = KorrinPersistenceService::getPersistenceForKorrinComponent(
        "com.qorv.korrin.tracking", kKorrinPersistenceStorageDocument);
    ASSERT_NE(store, nullptr);
    // Component stores take the component name behind a "[COMPONENT]" prefix, stored as a .dat
    // file under the documents folder's live persistence folder.
    EXPECT_EQ(store->identifier(), "[COMPONENT]com.qorv.korrin.tracking");
    EXPECT_EQ(StoreFile(store->identifier(), 0),
        DocumentsPath() / "Korrin" / "live" / "persistence"
            / "[COMPONENT]com.qorv.korrin.tracking.dat");
    // An empty component name gives no store, and asking again for the same name returns the same
    // instance.
    EXPECT_EQ(KorrinPersistenceService::getPersistenceForKorrinComponent("", 0), nullptr);
    EXPECT_EQ(
        KorrinPersistenceService::getPersistenceForKorrinComponent("com.qorv.korrin.tracking", 0),
        store)
        << "cached";
}

TEST_F(PersistenceTest, OnlyDocumentStoresTakeTheBackupFlagAndUnflaggedOnesAreExcluded)
{
    const auto cache = Service()->getPersistence("flags", kKorrinPersistenceStorageCache);
    testing::internal::CaptureStdout();
    // Only document stores take the flag; a cache store logs a fatal error and keeps it false.
    cache->setBackUp(true);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
        ::testing::HasSubstr(
            "KRN_FATAL>Persistence> Error: Backup flag not supported for storage: cache"));
    EXPECT_FALSE(cache->backUp());

    const auto kept = Service()->getPersistence("backed-up", kKorrinPersistenceStorageDocument);
    const auto excluded = Service()->getPersistence("excluded", kKorrinPersistenceStorageDocument);
    kept->setBackUp(true);
    for (const auto& store : {kept, excluded}) {
        store->setValue(Value("v"), "k");
        store->synchronize();
    }
    // The flagged document store is not excluded from backup and records backUp true in its file,
    // while the unflagged one is excluded.
    EXPECT_FALSE(Platform::Os::BackupExclusion::IsExcluded(StoreFile("backed-up", 0).c_str()));
    EXPECT_TRUE(Platform::Os::BackupExclusion::IsExcluded(StoreFile("excluded", 0).c_str()));
    EXPECT_EQ(FileArchive(StoreFile("backed-up", 0)).get("backUp"), Value::boolean(true));
}

TEST_F(PersistenceTest, MigrationCopiesMergesOrCleans)
{
    const auto source = Service()->getPersistence("source", kKorrinPersistenceStorageDocument);
    source->setValue(Value("from source"), "k");
    source->synchronize();
    // Migrating an existing source into a new target writes the target file at once, with the
    // source's values.
    Service()->migratePersistenceFrom("source", 0, "copy", kKorrinPersistenceMergeKeep);
    EXPECT_TRUE(std::filesystem::exists(StoreFile("copy", 0))) << "a new target is written at once";
    EXPECT_EQ(Service()->loadPersistenceById("copy", 0)->getValue("k"), Value("from source"));

    const auto target = Service()->getPersistence("target", kKorrinPersistenceStorageDocument);
    target->setValue(Value("old"), "gone");
    target->synchronize();
    // An absent source under Overwrite leaves the existing target in place.
    Service()->migratePersistenceFrom("absent", 0, "target", kKorrinPersistenceMergeOverwrite);
    EXPECT_TRUE(std::filesystem::exists(StoreFile("target", 0)));
    // An absent source under Replace deletes the target's file, so loading it afterwards gives
    // null.
    Service()->migratePersistenceFrom("absent", 0, "target", kKorrinPersistenceMergeReplace);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("target", 0)));
    EXPECT_EQ(Service()->loadPersistenceById("target", 0), nullptr);
}

TEST_F(PersistenceTest, AStoreThatFailsToSaveStaysChangedAndTriesAgain)
{
    auto store = std::static_pointer_cast<KorrinPersistenceImpl>(
        Service()->getPersistence("retry", kKorrinPersistenceStorageDocument));
    store->setValue(Value("v"), "k");
    // Every rename fails with EIO, so the save cannot put its file in place.
    PosixFile::SetFaultHook(
        [](PosixFile::Call call, void*) { return call == PosixFile::kCallRename ? -EIO : 0; },
        nullptr);
    store->synchronize();
    PosixFile::SetFaultHook(nullptr, nullptr);
    // The failed save leaves the store marked changed, and the next synchronize without the hook
    // writes the file.
    EXPECT_TRUE(store->changed());
    EXPECT_FALSE(std::filesystem::exists(StoreFile("retry", 0)));
    store->synchronize();
    EXPECT_FALSE(store->changed());
    EXPECT_TRUE(std::filesystem::exists(StoreFile("retry", 0)));
}

} // namespace
