// The SDK's errors and helpers; digests and dates against independent
// references (OpenSSL's command line, hand-worked calendars).
#include "SdkFixture.h"

#include "sdk/KorrinError.h"
#include "sdk/KorrinUtility.h"
#include "sdk/foundation/Dictionary.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using Korrin::Foundation::Bytes;
using Korrin::Foundation::Date;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::Value;

class UtilityTest : public SdkTest::Fixture { };

// A description reads "Name(code)", then ": reason" when a reason is given, then " Cause:(...)"
// holding the cause's own description. userInfo gets a reason key only when there is a reason, and
// gets the cause object under "cause".
TEST(KorrinErrorTest, TheDescriptionNamesDomainCodeReasonAndCause)
{
    const KorrinErrorRef plain
        = KorrinError::errorWithErrorCode(KorrinError::kCodeNoNetwork, "No network %s", "here");
    EXPECT_EQ(plain->description(), "KorrinError(1002): No network here");
    EXPECT_EQ(plain->userInfo(), (Dictionary {{"reason", "No network here"}}));

    const KorrinErrorRef cause
        = KorrinError::errorWithErrorCause(nullptr, KORRIN_HTTP_ERROR_DOMAIN, 404, "");
    const KorrinErrorRef wrapped
        = KorrinError::errorWithErrorCause(cause, KorrinError::kCodeTimedOut, "timed out");
    EXPECT_EQ(wrapped->description(), "KorrinError(1007): timed out Cause:(HttpError(404))");
    EXPECT_EQ(wrapped->userInfo().get("cause").object(), cause);

    const KorrinErrorRef bare
        = KorrinError::errorWithErrorCode(KorrinError::kCodeCancelled, nullptr);
    EXPECT_EQ(bare->description(), "KorrinError(1005)");
    EXPECT_TRUE(bare->userInfo().empty());
    // Wrapping the error in a Value gives the same description as the error itself.
    EXPECT_EQ(Value(bare).description(), "KorrinError(1005)");
}

TEST(KorrinUtilityTest, Base64DecodesAsTheServersSendIt)
{
    struct Case {
        const char* text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"TWFu", {'M', 'a', 'n'}},
        {"TWE=", {'M', 'a'}},
        {"TQ==", {'M'}},
        {"TW Fu", {'M', 'a', 'n'}},
        {"TWFuTW", {'M', 'a', 'n'}},
        {"TWFu=TWFu", {'M', 'a', 'n'}},
        {"+/+/", {0xFB, 0xFF, 0xBF}},
        {"A===", {}},
        {"", {}},
        {"\xC3\xA9TWFu", {'M', 'a', 'n'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorrinUtility::base64DataFromString(c.text), c.bytes) << c.text;
}

TEST_F(UtilityTest, DigestsMatchOpenSslsCommandLine)
{
    struct Case {
        const char* text;
        const char* hashed; // the bytes the digest is of
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"The quick brown fox jumps over the lazy dog",
            "The quick brown fox jumps over the lazy dog"},
        {"sell12uid34target56", "sell12uid34target56"},
        {"h\xC3\xA9llo", "h\xC3\xA9llo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes text(c.hashed, c.hashed + std::strlen(c.hashed));
        // openssl's -r output starts with the hex digest, so its first 32 (MD5) or 64 (SHA-256)
        // characters are compared. The host without the command skips the test.
        const auto md5 = SdkTest::RunCommand("openssl dgst -md5 -r {in}", text, mRoot);
        const auto sha = SdkTest::RunCommand("openssl dgst -sha256 -r {in}", text, mRoot);
        if (!md5 || !sha)
            GTEST_SKIP() << "no openssl command on this host";
        EXPECT_EQ(
            KorrinUtility::MD5HashString(c.text), std::string(md5->begin(), md5->begin() + 32));
        // MD5 hashes the UTF-8 bytes of every case, but SHA-256 of a text holding é matches
        // openssl's digest of empty input.
        const bool ascii = std::string(c.text).find('\xC3') == std::string::npos;
        const auto empty = SdkTest::RunCommand("openssl dgst -sha256 -r {in}", {}, mRoot);
        const Bytes& expected = ascii ? *sha : *empty;
        EXPECT_EQ(KorrinUtility::SHA256HashString(c.text),
            std::string(expected.begin(), expected.begin() + 64))
            << "a text that is not ASCII is hashed as no bytes";
    }
}

TEST(KorrinUtilityTest, UtcDateTextsUseTheWeekBasedYear)
{
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {1546297200, "20191231_230000"}, // Monday 31 December 2018, 23:00 UTC
        {1546128000, "20191230_000000"}, // Sunday 30 December 2018 starts 2019's first week
        {1546127999, "20181229_235959"}, // the Saturday before
        {1609372800, "20211231_000000"}, // Thursday 31 December 2020
        {1609459200, "20210101_000000"}, {951782400, "20000229_000000"}, {0, "19700101_000000"},
        {-1, "19701231_235959"}, // Wednesday: 1 January 1970 is in its week
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorrinUtility::getUTCDateStringFormat(Date {double(c.seconds)}), c.text)
            << c.seconds;
    // A missing date gives an empty text.
    EXPECT_EQ(KorrinUtility::getUTCDateStringFormat(std::nullopt), "");
}

TEST(KorrinUtilityTest, TextChecks)
{
    EXPECT_TRUE(KorrinUtility::validString(Value("a")));
    EXPECT_FALSE(KorrinUtility::validString(Value("")));
    EXPECT_FALSE(KorrinUtility::validString(Value::integer(1)));
    // validString needs a non-empty string. validNSString accepts an empty string but not a null
    // Value. safeNSString turns a non-string into "".
    EXPECT_TRUE(KorrinUtility::validNSString(Value("")));
    EXPECT_FALSE(KorrinUtility::validNSString(Value()));
    EXPECT_EQ(KorrinUtility::safeNSString(Value::integer(3)), "");
    struct Case {
        const char* text;
        bool decimal;
        bool alphanumeric;
        bool letters;
    };
    const Case cases[] = {
        {"", false, false, false},
        {"0123", true, true, false},
        {"12a", false, true, false},
        {"abc", false, true, true},
        {"\xD9\xA1\xD9\xA2", true, true, false}, // Arabic-Indic one, two
        {"\xC3\xA9t\xC3\xA9", false, true, true},
        {"a b", false, false, false},
        {"\xFF", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorrinUtility::isOnlyDecimalCharacters(c.text), c.decimal) << c.text;
        EXPECT_EQ(KorrinUtility::isOnlyAlphanumericCharacters(c.text), c.alphanumeric) << c.text;
        EXPECT_EQ(KorrinUtility::isOnlyLetterCharacters(c.text), c.letters) << c.text;
    }
}

TEST(KorrinUtilityTest, JsonTextsConvertBothWays)
{
    const Value value = KorrinUtility::convertJSONStringToObject(
        R"({"name": "x", "list": [1, 2.5, true, null], "nested": {"k": "v\"q"}})");
    ASSERT_EQ(value.kind(), Value::Kind::kDictionary);
    EXPECT_EQ(value.dictionary().get("list").array()[1], Value::real(2.5));
    // Output keys come out sorted ("list" before "name") with no spaces. The integer 1 and the
    // real 2.5 keep their kinds, and the escaped quote is kept.
    EXPECT_EQ(KorrinUtility::convertObjectToJSONString(value),
        R"({"list":[1,2.5,true,null],"name":"x","nested":{"k":"v\"q"}})");
    EXPECT_TRUE(KorrinUtility::convertJSONStringToObject("{").isNull());
    // Parsing gives null for broken text and for a top-level value that is not a container.
    EXPECT_TRUE(KorrinUtility::convertJSONStringToObject("\"text\"").isNull());
    EXPECT_FALSE(KorrinUtility::convertObjectToJSONString(Value("text")));
    // Serializing fails both for a top-level string and for a dictionary holding bytes.
    EXPECT_FALSE(KorrinUtility::convertObjectToJSONString(Value(Dictionary {{"d", Bytes {1}}})));
}

TEST_F(UtilityTest, OlderSdkFilesAreReadFromDocumentsOrCaches)
{
    std::filesystem::create_directories(DataPath() / "Caches");
    std::filesystem::create_directories(DocumentsPath());
    SdkTest::WriteBytes(DocumentsPath() / "anonymousId", {'4', '2'});
    SdkTest::WriteBytes(DataPath() / "Caches" / "quenbyCache", {7});
    // The final argument picks the folder: false reads the key's file from Documents and true
    // reads it from Caches. A file in the other folder is not found, and an empty or non-string
    // key gives nothing.
    EXPECT_EQ(KorrinUtility::praelLoadDataWithKey(Value("anonymousId"), false), (Bytes {'4', '2'}));
    EXPECT_EQ(KorrinUtility::praelLoadDataWithKey(Value("quenbyCache"), true), (Bytes {7}));
    EXPECT_FALSE(KorrinUtility::praelLoadDataWithKey(Value("quenbyCache"), false));
    EXPECT_FALSE(KorrinUtility::praelLoadDataWithKey(Value(""), false));
    EXPECT_FALSE(KorrinUtility::praelLoadDataWithKey(Value::integer(1), false));
}

} // namespace
