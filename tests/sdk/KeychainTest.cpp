// Keychain stores and the keychain file.
#include "SdkFixture.h"

#include "platform/keychain/FileKeychain.h"
#include "sdk/KorrinKeychainWrapper.h"

namespace {

using Korrin::Foundation::Bytes;
using Platform::Keychain::FileKeychain;

class KeychainTest : public SdkTest::Fixture {
protected:
    // Items reads the keychain file directly and expects FileKeychain::Parse to accept it, so each
    // test can check what was really stored.
    std::vector<FileKeychain::Item> Items()
    {
        const std::string text = SdkTest::ReadText(FileKeychain::Path());
        std::vector<FileKeychain::Item> items;
        EXPECT_TRUE(FileKeychain::Parse(Bytes(text.begin(), text.end()), items));
        return items;
    }
};

// A second write to "store" replaces its data instead of adding an item, so "store" and "other"
// make two items, with "store" first.
TEST_F(KeychainTest, WritingAnIdentifierAgainUpdatesItsItem)
{
    // Before any write, nothing exists, even under an empty group.
    EXPECT_FALSE(KorrinKeychainWrapper::existsWithIdentifier("store", ""));
    EXPECT_TRUE(KorrinKeychainWrapper::writeData({1}, "store", "group"));
    EXPECT_TRUE(KorrinKeychainWrapper::writeData({2, 2}, "store", "group"));
    EXPECT_TRUE(KorrinKeychainWrapper::writeData({3}, "other", ""));
    const auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].data, (Bytes {2, 2}));
    EXPECT_EQ(KorrinKeychainWrapper::readDataWithIdentifier("store", "group"), (Bytes {2, 2}));
    // An empty group matches any group, but a different named group ("another") does not match
    // "group".
    EXPECT_EQ(KorrinKeychainWrapper::readDataWithIdentifier("store", ""), (Bytes {2, 2}))
        << "no group matches every group";
    EXPECT_FALSE(KorrinKeychainWrapper::readDataWithIdentifier("store", "another"));
    // Cleaning with an empty group removes "store" from group "group" and leaves "other" alone.
    KorrinKeychainWrapper::cleanWithIdentifier("store", "");
    EXPECT_FALSE(KorrinKeychainWrapper::existsWithIdentifier("store", "group"));
    EXPECT_TRUE(KorrinKeychainWrapper::existsWithIdentifier("other", ""));
}

// Each case changes one thing, the one its label names, from the valid empty file written at the
// end.
TEST_F(KeychainTest, ADamagedKeychainFileAnswersNothingAndIsNeverOverwritten)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"another magic", {'X', 'K', 'C', 'H', 1, 0, 0, 0, 0}},
        {"another version", {'D', 'K', 'C', 'H', 2, 0, 0, 0, 0}},
        {"a count beyond the items", {'D', 'K', 'C', 'H', 1, 1, 0, 0, 0}},
        {"an identifier past the end", {'D', 'K', 'C', 'H', 1, 1, 0, 0, 0, 9, 0, 'a'}},
        {"bytes after the last item", {'D', 'K', 'C', 'H', 1, 0, 0, 0, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SdkTest::WriteBytes(FileKeychain::Path(), c.bytes);
        // Against a damaged file, both reads and writes fail.
        EXPECT_FALSE(KorrinKeychainWrapper::readDataWithIdentifier("x", ""));
        EXPECT_FALSE(KorrinKeychainWrapper::writeData({1}, "x", ""));
        const std::string after = SdkTest::ReadText(FileKeychain::Path());
        // The bytes are compared with what was written, which shows that the failed write left the
        // file untouched.
        EXPECT_EQ(Bytes(after.begin(), after.end()), c.bytes);
    }
    // The same file without damage is accepted, so the refusals above come from the damage and not
    // from the test's setup.
    SdkTest::WriteBytes(FileKeychain::Path(), {'D', 'K', 'C', 'H', 1, 0, 0, 0, 0});
    EXPECT_TRUE(KorrinKeychainWrapper::writeData({1}, "x", "")) << "an empty keychain is fine";
}

} // namespace
