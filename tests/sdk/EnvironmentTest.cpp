// The application environment: language validation and storage, device
// facts through the stand-in, and the age requirement.
#include "platform/net/DeviceFacts.h"
#include "platform/net/StandInDeviceFacts.h"
#include "platform/os/Clock.h"
#include "sdk/KorrinApplicationEnvironmentImpl.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinIsoCodes.h"
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkImpl.h"
#include "sdk/KorrinPersistence.h"
#include "sdk/KorrinPersistenceService.h"
#include "sdk/KorrinTessaroNetworkImpl.h"
#include "sdk/SdkFixture.h"
#include "sdk/foundation/Json.h"

#include <fstream>
#include <set>

using Korrin::Foundation::Dictionary;
using Korrin::Foundation::NotificationCenter;
using Korrin::Foundation::Value;
using Platform::Net::CarrierFacts;

namespace {

// Nanoseconds since the epoch, returned by TestWallClock once it is installed as the wall clock
// source; tests move time by storing a new value here.
std::atomic<uint64_t> g_WallClock {0};

uint64_t TestWallClock()
{
    return g_WallClock.load();
}

class EnvironmentTest : public SdkTest::Fixture {
protected:
    // The fixture's device facts are installed before anything reads them. Language-change notices
    // are counted, and the userInfo of each age-compliance notice is kept for checking.
    void SetUp() override
    {
        Fixture::SetUp();
        Platform::Net::DeviceFacts::Install(&mFacts);
        NotificationCenter::defaultCenter().addObserver(this, KORRIN_NOTIFICATION_LANGUAGE_CHANGE,
            [this](const Korrin::Foundation::Notification&) { ++mLanguageNotices; });
        NotificationCenter::defaultCenter().addObserver(this,
            KORRIN_NOTIFICATION_AGE_COMPLIANCE_REFRESHED,
            [this](const Korrin::Foundation::Notification& notification) {
                mAgeNotices.push_back(notification.userInfo);
            });
    }
    // Observers are removed first, so a later post cannot reach this fixture's members. The wall
    // clock source and the device facts are then cleared, so the next test does not see this
    // test's values.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        Platform::Os::SetWallClockSource(nullptr);
        KorrinBaseCore::revive();
        Platform::Net::DeviceFacts::Install(nullptr);
        Fixture::TearDown();
    }
    // Casts to the implementation type to reach methods that the environment interface lacks;
    // dynamic_pointer_cast gives null if the object is of another type.
    std::shared_ptr<KorrinApplicationEnvironmentImpl> Environment()
    {
        return std::dynamic_pointer_cast<KorrinApplicationEnvironmentImpl>(
            KorrinBaseCore::getInstance()->applicationEnvironment());
    }
    // Returns the environment component's own persistence for the given storage kind, such as the
    // document store or the cache.
    std::shared_ptr<KorrinPersistence> Store(int storage)
    {
        return KorrinPersistenceService::getPersistenceForKorrinComponent(
            KorrinApplicationEnvironmentImpl::kComponentId, storage);
    }

    Platform::Net::StandInDeviceFacts mFacts;
    int mLanguageNotices = 0;
    std::vector<Dictionary> mAgeNotices;
};

TEST_F(EnvironmentTest, LanguageCodesAreValidated)
{
    const auto environment = Environment();
    // Verbose level lets the rejection messages reach stdout, where they are checked.
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelVerbose);
    // An empty validated value means the input is rejected. In that case logged holds the text the
    // log has to contain; nullptr means no message is checked. For example, "zh_Hans_CN" comes
    // back with hyphens, and the uppercase language "EN" is rejected while "en-us", with a
    // lowercase region, is accepted.
    struct Case {
        const char* input;
        std::optional<std::string> validated;
        const char* logged;
    } cases[] = {
        {"zh_Hans_CN", "zh-Hans-CN", nullptr},
        {"en", "en", nullptr},
        {"EN", std::nullopt, "Language parameter format is invalid"},
        {"en-US", "en-US", nullptr},
        {"en-us", "en-us", nullptr},
        {"english", "english", nullptr},
        {"xx-US", std::nullopt, "Unknown language code xx"},
        {"en-QQ", std::nullopt, "Unknown region code QQ"},
        {"en_gb", "en-gb", nullptr},
        {"fr_CA", "fr-CA", nullptr},
        {"", std::nullopt, "Language parameter is nil or empty"},
        {"e", std::nullopt, "Language parameter format is invalid"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(environment->validatedLanguageCode(c.input), c.validated) << c.input;
        const std::string output = testing::internal::GetCapturedStdout();
        // Only rejected inputs are checked for a log message.
        if (c.logged != nullptr) {
            EXPECT_NE(output.find(c.logged), std::string::npos) << c.input << ": " << output;
        }
    }
    // The threshold goes back to warnings so that later tests keep quiet logs.
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelWarn);
}

TEST_F(EnvironmentTest, TheGamesLanguageIsSavedTheDevicesOnlyKept)
{
    // Components are set up first; the saved language is then read back through the component's
    // document store.
    KorrinBaseCore::getInstance()->componentManager()->setup();
    const auto environment = Environment();
    // "en_gb" is normalized to "en-gb", saved to the document store and announced once.
    environment->setApplicationLanguageCode("en_gb");
    EXPECT_EQ(environment->getApplicationLanguageCode(), "en-gb");
    EXPECT_EQ(mLanguageNotices, 1);
    EXPECT_EQ(Store(kKorrinPersistenceStorageDocument)->getValue("language").text(), "en-gb");
    // The stored value is cleared, and setting the same code again writes it back without a second
    // notice, because the language in memory has not changed.
    Store(kKorrinPersistenceStorageDocument)->setValue(nullptr, "language");
    environment->setApplicationLanguageCode("en-gb"); // the same again: saved, not announced
    EXPECT_EQ(mLanguageNotices, 1);
    EXPECT_EQ(Store(kKorrinPersistenceStorageDocument)->getValue("language").text(), "en-gb");
    // With true, the new code is announced and becomes current, but the store keeps "en-gb".
    environment->setApplicationLanguageCode("fr", true);
    EXPECT_EQ(mLanguageNotices, 2);
    EXPECT_EQ(Store(kKorrinPersistenceStorageDocument)->getValue("language").text(), "en-gb");
    testing::internal::CaptureStdout();
    // Setting the current "fr" again sends no notice, and the invalid "xx" is logged and leaves
    // "fr" in place.
    environment->setApplicationLanguageCode("fr", true);
    environment->setApplicationLanguageCode("xx");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mLanguageNotices, 2);
    EXPECT_EQ(environment->getApplicationLanguageCode(), "fr");
    EXPECT_NE(output.find("Unable to validate language code xx, skipping assignment."),
        std::string::npos);
}

TEST_F(EnvironmentTest, RestoreReadsTheStoreElseTakesTheDevicesLanguage)
{
    // British English keeps its region in the device's language.
    unsetenv("LC_ALL");
    // With LC_ALL and LC_MESSAGES unset, LANG decides the locale. Its "en_GB.UTF-8" becomes
    // "en-GB", with the encoding dropped and the region kept.
    unsetenv("LC_MESSAGES");
    setenv("LANG", "en_GB.UTF-8", 1);
    KorrinBaseCore::getInstance()->componentManager()->setup();
    // Nothing is stored yet, so restore takes the device's language, announces it once and writes
    // nothing to the store.
    Environment()->restore();
    EXPECT_EQ(Environment()->getApplicationLanguageCode(), "en-GB");
    EXPECT_EQ(mLanguageNotices, 1);
    EXPECT_TRUE(Store(kKorrinPersistenceStorageDocument)->getValue("language").isNull());
    Store(kKorrinPersistenceStorageDocument)->setValue("pt-BR", "language");
    Store(kKorrinPersistenceStorageDocument)
        ->setValue("player-7", KorrinApplicationEnvironmentImpl::kPlayerIdKey);
    // The second restore reads the stored language and player id. It sends no new notice, even
    // though the language changes from "en-GB" to "pt-BR".
    Environment()->restore();
    EXPECT_EQ(Environment()->getApplicationLanguageCode(), "pt-BR");
    EXPECT_EQ(Environment()->getGameSpecifiedPlayerId(), "player-7");
    EXPECT_EQ(mLanguageNotices, 1);
    // LANG is removed so that later tests do not inherit it.
    unsetenv("LANG");
}

TEST_F(EnvironmentTest, CarrierCodesArePaddedToThreeDigits)
{
    // The text is the country code followed by the network code, each left-padded with zeros to
    // three digits. For example, "1" and "2" give "001002", and a missing part or a missing
    // carrier gives "000".
    struct Case {
        std::optional<CarrierFacts> carrier;
        const char* text;
    } cases[] = {
        {std::nullopt, "000000"},
        {CarrierFacts {"1", "2", std::nullopt}, "001002"},
        {CarrierFacts {std::nullopt, "5", std::nullopt}, "000005"},
        {CarrierFacts {"310", "", "Verizon"}, "310012"},
        {CarrierFacts {"310", std::nullopt, "verizon"}, "310000"},
        {CarrierFacts {"262", "01", "Other"}, "262001"},
    };
    const auto environment = Environment();
    for (const auto& c : cases) {
        // Each case replaces the carrier in the fixture's device facts before the environment
        // reads it.
        mFacts.SetCarrier(c.carrier);
        EXPECT_EQ(environment->getCarrier(), c.text);
    }
}

TEST_F(EnvironmentTest, DeviceAddressesComeFromTheConfiguredInterface)
{
    const auto environment = Environment();
    // With no addresses configured, the MAC address is empty and the IP address is loopback.
    EXPECT_EQ(environment->getMACAddress(), "");
    EXPECT_EQ(environment->getIPAddress(), "127.0.0.1");
    // Hardware addresses are written as hyphen-separated uppercase hex bytes. The entry under the
    // empty interface name is what is reported when the bundle names no interface.
    mFacts.SetHardwareAddress("", {0x02, 0xfc, 0, 0, 0, 1});
    mFacts.SetHardwareAddress("wlan0", {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff});
    mFacts.SetIPv4Addresses({{"lo", 0x7F000001u}, {"eth0", 0x0A000002u}, {"wlan0", 0xC0A80109u},
        {"eth1", 0x0A000003u}});
    EXPECT_EQ(environment->getMACAddress(), "02-FC-00-00-00-01");
    EXPECT_EQ(environment->getIPAddress(), "10.0.0.2");
    // Once the bundle's Info names wlan0, both addresses come from that interface.
    WriteBundleFile(
        "Info", R"({"CFBundleIdentifier": "org.davivov.test", "KorrinNetworkInterface": "wlan0"})");
    EXPECT_EQ(environment->getMACAddress(), "AA-BB-CC-DD-EE-FF");
    EXPECT_EQ(environment->getIPAddress(), "192.168.1.9");
    // With a configured interface that is absent from the list, the MAC address is empty and the
    // IP address is eth1's 10.0.0.3.
    WriteBundleFile(
        "Info", R"({"CFBundleIdentifier": "org.davivov.test", "KorrinNetworkInterface": "wwan9"})");
    EXPECT_EQ(environment->getMACAddress(), "");
    EXPECT_EQ(environment->getIPAddress(), "10.0.0.3");
}

TEST_F(EnvironmentTest, VendorIdIsAKeyedHashOfTheMachineId)
{
    const auto environment = Environment();
    // With no machine id, the vendor identifier is empty.
    EXPECT_EQ(environment->getIdentifierForVendor(), "");
    mFacts.SetMachineId("0123456789abcdef0123456789abcdef");
    const std::string id = environment->getIdentifierForVendor();
    // The identifier is 36 characters long, is the same on each call and does not contain the
    // machine id's text.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, environment->getIdentifierForVendor());
    EXPECT_EQ(id.find("0123456789"), std::string::npos);
    // A bundle id that differs only in its last part keeps the identifier, while one with other
    // leading parts changes it.
    environment->setApplicationBundleId("org.davivov.other"); // same vendor
    EXPECT_EQ(environment->getIdentifierForVendor(), id);
    environment->setApplicationBundleId("com.elsewhere.game");
    EXPECT_NE(environment->getIdentifierForVendor(), id);
    // The advertiser identifier stays empty and no attribution is reported.
    EXPECT_EQ(environment->getIdentifierForAdvertiser(), "");
    EXPECT_FALSE(environment->getIadAttribution());
}

TEST_F(EnvironmentTest, TheAgeHoldsForADayLessASecond)
{
    KorrinBaseCore::getInstance()->componentManager()->setup();
    const auto environment = Environment();
    // With nothing cached yet, the age compliance is -1.
    EXPECT_EQ(environment->getAgeCompliance(), -1);
    // The clock is placed at the same second as the cached retrieval time, in nanoseconds, and the
    // age is cached as the text "13".
    g_WallClock.store(uint64_t(1700000000) * 1000000000u);
    Platform::Os::SetWallClockSource(&TestWallClock);
    Store(kKorrinPersistenceStorageCache)
        ->setValue(Korrin::Foundation::Date {1700000000.0}, "timeRetrieved");
    Store(kKorrinPersistenceStorageCache)->setValue("13", "ageRequirement");
    struct Case {
        uint64_t elapsed;
        int age;
    } cases[] = {{0, 13}, {86399, 13}, {86400, -1}, {90000, -1}};
    for (const auto& c : cases) {
        g_WallClock.store((uint64_t(1700000000) + c.elapsed) * 1000000000u + 500000000u);
        EXPECT_EQ(environment->getAgeCompliance(), c.age) << c.elapsed;
    }
}

TEST_F(EnvironmentTest, AgeRefreshFailsAtOnceWithoutNetworkAndStoresTheReply)
{
    const auto core = KorrinBaseCore::getInstance();
    const auto environment = Environment();
    // Without reachability, the refresh fails at once. It posts a single notice carrying result
    // "0" and a no-network error.
    environment->refreshAgeCompliance();
    ASSERT_EQ(mAgeNotices.size(), 1u);
    EXPECT_EQ(mAgeNotices[0].get("result").text(), "0");
    const auto error
        = std::dynamic_pointer_cast<const KorrinError>(mAgeNotices[0].get("error").object());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), KorrinError::kCodeNoNetwork);
    EXPECT_EQ(error->reason(), "No network connection. Min age cannot update");

    // With the network up, the request goes to the service platform.
    mFacts.SetReachability(Platform::Net::kReachabilityReachable);
    core->componentManager()->setup();
    environment->refreshAgeCompliance();
    const auto tessaro = std::dynamic_pointer_cast<KorrinTessaroNetworkImpl>(
        core->componentManager()->getComponent(KorrinTessaroNetworkImpl::kComponentId));
    const auto sent = tessaro->sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first->api(), "/rest/agerequirements/ip");
    EXPECT_EQ(sent[0].first->method(), 0);

    // Reply serves as both the response and the connection handle. response() returns an aliasing
    // shared_ptr with an empty owner that points at this object, so that pointer holds no
    // reference, and the object's lifetime stays with the reply made in each case.
    struct Reply final : KorrinTessaroResponse, KorrinTessaroNetworkConnectionHandle {
        KorrinErrorRef m_error;
        Value m_json;
        KorrinErrorRef error() const override { return m_error; }
        Value jsonData() const override { return m_json; }
        std::shared_ptr<KorrinTessaroResponse> response() const override
        {
            return std::shared_ptr<KorrinTessaroResponse>(
                std::shared_ptr<void>(), const_cast<Reply*>(this));
        }
    };
    // A reply with an error code, or without minLegalRegAge, gives result "0" and age -1. A value
    // of 16 gives result "1" and age 16.
    struct Case {
        const char* json;
        const char* result;
        int age;
    } cases[] = {
        {R"({"code": 4, "message": "refused"})", "0", -1},
        {R"({"agerequirements": {}})", "0", -1},
        {R"({"agerequirements": {"minLegalRegAge": 16}})", "1", 16},
    };
    for (const auto& c : cases) {
        auto reply = std::make_shared<Reply>();
        // JSON that does not parse leaves a null value.
        reply->m_json = Korrin::Foundation::Json::parse(c.json).value_or(Value());
        mAgeNotices.clear();
        // The completion stored with the one sent request is called directly, once per case, with
        // a new reply each time.
        sent[0].second(reply);
        ASSERT_EQ(mAgeNotices.size(), 1u) << c.json;
        EXPECT_EQ(mAgeNotices[0].get("result").text(), c.result) << c.json;
        EXPECT_EQ(environment->getAgeCompliance(), c.age) << c.json;
    }
}

// The tables against the installed lists, where they are installed.
TEST(IsoCodesTest, TablesMatchTheIsoCodesLists)
{
    const char* languages = "/usr/share/iso-codes/json/iso_639-2.json";
    const char* regions = "/usr/share/iso-codes/json/iso_3166-1.json";
    if (!std::ifstream(languages) || !std::ifstream(regions))
        GTEST_SKIP() << "iso-codes is not installed";
    // Collects the two-letter "alpha_2" values by plain text search. The set sorts them and drops
    // duplicates, so the SDK's tables have to be sorted and free of duplicates to compare equal.
    const auto codes = [](const char* path) {
        std::set<std::string> found;
        const std::string text = SdkTest::ReadText(path);
        const std::string key = "\"alpha_2\": \"";
        // Searching again from at + 1 moves past the match just found.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            found.insert(text.substr(at + key.size(), 2));
        return std::vector<std::string>(found.begin(), found.end());
    };
    EXPECT_EQ(KorrinIsoCodes::languageCodes(), codes(languages));
    EXPECT_EQ(KorrinIsoCodes::regionCodes(), codes(regions));
}

} // namespace
