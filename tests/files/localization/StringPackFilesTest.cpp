// Pack files: where the manager looks for them, the singleton's preload, and
// the packs the build puts into the bundle.
#include "files/io/IOTestSupport.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using LocalizationTest::Bytes;
using LocalizationTest::MakePack;
using LocalizationTest::Text;
using Qorv::Localization::LocalizationManager;

std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class StringPackFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Os::StoragePaths::SetBundleDirectory(mBundle.Path().c_str());
    }
    void TearDown() override
    {
        LocalizationManager::Destroy();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        EXPECT_EQ(mAllocator.mnLive, 0);
    }

    IOTest::ScratchDirectory mBundle;
    IOTest::MallocAllocator mAllocator;
    LocalizationTest::FixedLanguage mDevice {"fr-FR"};
};

TEST_F(StringPackFilesTest, SingletonPreloadsAndLoadsTheLanguagesFolders)
{
    mBundle.WriteFile("pre/strings_fr.dat", AsString(MakePack({{1, u"pr\u00E9charg\u00E9"}})));
    mBundle.WriteFile("Vantry/strings/strings_fr.dat", AsString(MakePack({{2, u"plateau"}})));
    mBundle.WriteFile("Vantry/strings/strings_en_gb.dat", AsString(MakePack({{2, u"board"}})));

    LocalizationManager* manager
        = LocalizationManager::GetInstance(&mDevice, &mAllocator, "Vantry/strings/", "pre/");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LocalizationManager::GetInstance(nullptr, nullptr, nullptr, nullptr), manager);
    EXPECT_EQ(LocalizationManager::GetInstance(), manager);
    EXPECT_STREQ(manager->GetLanguageCode(), "fr");
    EXPECT_EQ(Text(manager->GetString(1)), u"pr\u00E9charg\u00E9");
    EXPECT_EQ(manager->LoadStrings(), 1);
    EXPECT_EQ(Text(manager->GetString(2)), u"plateau");

    LocalizationManager::Destroy();
    EXPECT_EQ(LocalizationManager::GetInstance(), nullptr);
    EXPECT_EQ(mAllocator.mnLive, 0);
}

TEST_F(StringPackFilesTest, UnreadableOrDamagedFilesAddNothing)
{
    mBundle.WriteFile("bad/strings_fr.dat", "\x05\x01\x01\x01\xFF\xFF");
    mBundle.WriteFile("empty/strings_fr.dat", "");
    mBundle.WriteFile("good/strings_fr.dat", AsString(MakePack({{3, u"trois"}})));
    LocalizationManager manager(&mDevice, &mAllocator, "missing/", "missing-too/");
    EXPECT_EQ(manager.GetPackCount(), 0);
    EXPECT_EQ(manager.LoadStrings(), 0);
    EXPECT_EQ(manager.LoadStrings("bad/", nullptr), 0);
    EXPECT_EQ(manager.LoadStrings("empty/", nullptr), 0);
    EXPECT_EQ(manager.LoadStrings("good/", nullptr), 0);
    EXPECT_EQ(manager.LoadStrings("bad/", nullptr), 1);
    EXPECT_EQ(manager.LoadStrings("strings_fr.dat/", nullptr), 1); // a directory
    EXPECT_EQ(Text(manager.GetString(3)), u"trois");
}

TEST_F(StringPackFilesTest, FormatNamesTheFileWithTheLanguageCode)
{
    const std::string root = mBundle.Path().string();
    mBundle.WriteFile("env/letters_fr.dat", AsString(MakePack({{4, u"quatre"}})));
    mBundle.WriteFile("env/100%_fr%d.dat", AsString(MakePack({{5, u"cinq"}})));
    mBundle.WriteFile("env/plain.dat", AsString(MakePack({{6, u"six"}})));
    LocalizationManager manager(&mDevice, &mAllocator, nullptr, nullptr);
    EXPECT_EQ(manager.LoadStrings("ignored/", (root + "/env/letters_%s.dat").c_str()), 0);
    // Only "%s" and "%%" are converted: a format from data cannot pull arguments.
    EXPECT_EQ(manager.LoadStrings(nullptr, (root + "/env/100%%_%s%d.dat").c_str()), 1);
    EXPECT_EQ(manager.LoadStrings(nullptr, (root + "/env/plain.dat").c_str()), 2);
    EXPECT_EQ(
        manager.LoadStrings(nullptr, (root + "/env/%s%s.dat").c_str()), 3); // "fr%s.dat" is missing
    EXPECT_EQ(Text(manager.GetString(4)), u"quatre");
    EXPECT_EQ(Text(manager.GetString(5)), u"cinq");
    EXPECT_EQ(Text(manager.GetString(6)), u"six");
}

// The bundle's packs, built by the stringpack tool from bundle/strings, hold
// every string of their source.
TEST(BundleStringPacksTest, BuiltPacksHoldTheirSources)
{
    struct Case {
        const char* device;
        const char* source;
    };
    const Case cases[] = {{"en-GB", "en_gb.txt"}, {"en", "en.txt"}};
    Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
    for (const Case& c : cases) {
        std::ifstream in(std::string(DAVIVOV_FIXTURES_DIR) + "/../../bundle/strings/" + c.source,
            std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<StringPack::SourceString> strings;
        std::string error;
        ASSERT_TRUE(StringPack::ParseSource(text.str(), strings, error))
            << c.source << ": " << error;
        ASSERT_FALSE(strings.empty()) << c.source;

        LocalizationTest::FixedLanguage device(c.device);
        LocalizationManager manager(&device, &IOTest::Allocator(), "Vantry/strings/", nullptr);
        ASSERT_EQ(manager.LoadStrings(), 0) << c.source;
        for (const StringPack::SourceString& s : strings) {
            std::u16string expected = s.text;
            for (char16_t& unit : expected) {
                unit = unit == u'$' || unit == 0xA3 ? LocalizationManager::kCurrencyGlyph : unit;
            }
            EXPECT_EQ(Text(manager.GetString(s.id)), expected) << c.source << " id " << s.id;
        }
    }
    Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
}

} // namespace
