// The sample bundle's asset sets, read through the catalogue and the content
// manager as the game reads them.
#include "board/BoardManager.h"
#include "engine/txfile/TXFileManager.h"
#include "files/localization/ILanguageSource.h"
#include "files/localization/LocalizationManager.h"
#include "platform/os/StoragePaths.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ContentTest {
namespace {

using Qorv::VantryDavivov::ResourceData;
using Qorv::VantryDavivov::ResourceManager;

// Fixes the language at "en" so that string lookups below resolve against the English strings.
class English : public Qorv::Localization::ILanguageSource {
public:
    const char* GetLanguage() override { return "en"; }
};

class BundleContentTest : public ::testing::Test {
protected:
    BundleContentTest()
    {
        // Points storage at the sample bundle built in for the tests, then rescans the shared
        // catalogue over it.
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        ResourceManager::Get()->Refresh();
        // Kept static so the object handed to GetInstance lives for the whole test run, not just
        // this fixture.
        static English english;
        Qorv::Localization::LocalizationManager::GetInstance(&english, nullptr, nullptr, nullptr);
        mContent = ContentManager::instantiate(DAVIVOV_BUNDLE_DIR, DAVIVOV_BUNDLE_DIR);
    }
    // Undoes the constructor: it shuts the file manager down, empties the shared catalogue and
    // unsets the bundle directory, so the next test starts fresh.
    ~BundleContentTest() override
    {
        tarnex::TXFileManager::shutdown();
        ResourceManager::Get()->ClearResources();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
    }

    // Set definitions hold string ids as decimal text. This parses one with strtoul and asks the
    // localisation manager for it; text that does not parse becomes id 0.
    static const char16_t* Text(const std::string& decimalId)
    {
        const auto id = uint32_t(std::strtoul(decimalId.c_str(), nullptr, 10));
        return Qorv::Localization::LocalizationManager::GetInstance()->GetString(id);
    }

    // Binds to the shared catalogue before the constructor body refreshes it; only the reference
    // is taken here.
    ResourceManager& mCatalogue = *ResourceManager::Get();
    ContentManager* mContent = nullptr;
};

// GetData gives an empty string for a missing key, so a non-empty check covers both presence and
// content.
void ExpectKeys(const ResourceData& set, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        EXPECT_FALSE(set.GetData(key).empty()) << set.GetName() << " " << key;
}

TEST_F(BundleContentTest, TheCatalogueHoldsTheSetsTheGameLooksFor)
{
    const ResourceData* elements
        = mCatalogue.GetAssetDataSet(ResourceManager::kAssetBoardElements, "Devavor");
    ASSERT_NE(elements, nullptr);
    ExpectKeys(*elements,
        {"StringID", "CurrencySymbol", "GenericParticlesDir", "ParticlesDir", "ElementsModel",
            "ElementsNotLocalModel", "LocaleTextureDir", "TextureDir", "DiceModel", "JailModel"});
    ASSERT_FALSE(mCatalogue.GetAssetDataSets(ResourceManager::kAssetBoards).empty());
    ExpectKeys(*mCatalogue.GetAssetDataSets(ResourceManager::kAssetBoards)[0],
        {"StringID", "DescriptionStringID"});
    const auto environments = mCatalogue.GetAssetDataSets(ResourceManager::kAssetEnvironments);
    ASSERT_FALSE(environments.empty());
    ExpectKeys(*environments[0],
        {"StringID", "TextureDir", "Model", "DiffuseCubemap", "SpecularCubemap", "IntroCamera",
            "ResumeCamera"});

    const auto tokens = mCatalogue.GetAssetSetList(ResourceManager::kAssetTokens);
    EXPECT_GE(tokens.size(), 4u);
    // Both speed-board token categories must list exactly the same names, in the same order, as
    // Tokens.
    for (int category :
        {ResourceManager::kAssetRushTokens, ResourceManager::kAssetRushTokensLevel2})
        EXPECT_EQ(mCatalogue.GetAssetSetList(category), tokens) << category;
}

// Walks a token definition as the board reads it; false when it does not
// end exactly at the end of the pack.
class DefinitionCursor {
public:
    // `at` is the offset loadContent reports, where the definition begins after the pack head.
    DefinitionCursor(const uint8_t* data, size_t size, size_t at)
        : mData(data)
        , mSize(size)
        , mAt(at)
    {
    }
    // Reads a 4-byte field, an effect list, 5 more bytes and a text. Next come a counted list of
    // records with a 4-byte field, two texts and another 4 bytes, and a counted list of records
    // with 4 bytes, a text, 8 bytes and an effect list. Last come the trailing texts. The result
    // is true only if every read fitted and the cursor stops exactly at mSize.
    bool Read(bool speedBoard)
    {
        Skip(4);
        Effects();
        Skip(1 + 4);
        Text();
        // Each loop also checks mOk, so a damaged count stops at the first failed read instead of
        // spinning through it.
        for (uint32_t n = U16(); n > 0 && mOk; --n) {
            Skip(4);
            Text();
            Text();
            Skip(4);
        }
        for (uint32_t n = U16(); n > 0 && mOk; --n) {
            Skip(4);
            Text();
            Skip(4 + 4);
            Effects();
        }
        // Speed-board token definitions end with seven texts here, plain ones with five.
        for (int sound = 0; sound < (speedBoard ? 7 : 5); ++sound)
            Text();
        return mOk && mAt == mSize;
    }

private:
    // Comparing mSize - mAt against n avoids overflowing mAt + n. Once a read overruns, mOk stays
    // false and the cursor parks at mSize, so every later read fails too.
    void Skip(size_t n)
    {
        mOk = mOk && mSize - mAt >= n;
        mAt = mOk ? mAt + n : mSize;
    }
    uint32_t U16()
    {
        const size_t at = mAt;
        Skip(2);
        // Little-endian: the bytes 0x34 0x12 give 0x1234. A failed read gives 0, which ends any
        // loop counting on it.
        return mOk ? uint32_t(mData[at] | (mData[at + 1] << 8)) : 0;
    }
    void Text()
    {
        // The length is taken as signed 16-bit, so 0xFFFF becomes -1 and fails the cursor instead
        // of skipping 65535 bytes.
        const auto length = int16_t(U16());
        mOk = mOk && length >= 0;
        Skip(size_t(length > 0 ? length : 0));
    }
    void Effects()
    {
        // Each effect entry is a 4-byte field, a text and two more bytes.
        for (uint32_t n = U16(); n > 0 && mOk; --n) {
            Skip(4);
            Text();
            Skip(2);
        }
    }

    const uint8_t* mData;
    size_t mSize;
    size_t mAt;
    bool mOk = true;
};

TEST_F(BundleContentTest, EveryTokenPackLoadsWithItsNamesListingAndDefinition)
{
    const std::pair<int, int> kKinds[]
        = {{ContentManager::kDlcTokens, ResourceManager::kAssetTokens},
            {ContentManager::kDlcRushTokens, ResourceManager::kAssetRushTokens},
            {ContentManager::kDlcRushTokensLevel2, ResourceManager::kAssetRushTokensLevel2}};
    // The rule pack brings the game's string pack, which names the tokens.
    uint16_t version = 0;
    uint32_t offset = 0;
    // Only the side effect is wanted, so the returned buffer is freed at once; version and offset
    // are overwritten by each token load below.
    delete[] mContent->loadContent(ContentManager::kDlcRulePack, "Devavor", version, offset);
    for (const auto& [kind, category] : kKinds) {
        for (const ResourceData* set : mCatalogue.GetAssetDataSets(category)) {
            SCOPED_TRACE(set->GetFolder());
            // initialize empties the particle listings, so the listing count checked below belongs
            // to this pack alone.
            mContent->initialize();
            int32_t size = 0;
            std::unique_ptr<uint8_t[]> pack(
                mContent->loadContent(kind, set->GetName().c_str(), version, offset, &size));
            ASSERT_NE(pack, nullptr);
            EXPECT_EQ(version, 1);
            EXPECT_TRUE(DefinitionCursor(pack.get(), size_t(size), offset)
                            .Read(category != ResourceManager::kAssetTokens));
            // Each token pack brings exactly one particle listing, and in the sample bundle that
            // listing has no entries.
            ASSERT_EQ(mContent->getParticleListings().size(), 1u);
            EXPECT_EQ(mContent->getParticleListings().front()->count, 0);
            // Both the full and short name ids must resolve in the string pack that the rule pack
            // loaded.
            EXPECT_NE(Text(set->GetData("StringID")), nullptr);
            EXPECT_NE(Text(set->GetData("StringIDShort")), nullptr);
        }
    }
}

TEST_F(BundleContentTest, TheRulePackLoadsThroughTheContentManagerIntoTheRules)
{
    uint16_t version = 0;
    uint32_t offset = 0;
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> pack(
        mContent->loadContent(ContentManager::kDlcRulePack, "Devavor", version, offset, &size));
    ASSERT_NE(pack, nullptr);
    BoardManager board;
    NetGame game;
    RulePackHeader header;
    ASSERT_TRUE(
        loadRulePack(reinterpret_cast<const char*>(pack.get()), size_t(size), header, board, game));
    EXPECT_EQ(version, uint16_t(header.version));
    // A rule pack's definition starts right after its two-byte version.
    EXPECT_EQ(offset, 2u);
    // The currency character from the board-elements definition must agree with the rule pack
    // header's.
    EXPECT_EQ(mContent->getCurrencyCharForRulePack("Devavor"), header.currencyFor(1));
    EXPECT_NE(
        Qorv::Localization::LocalizationManager::GetInstance()->GetString(header.helpStrings[0]),
        nullptr);
    ASSERT_NE(mContent->getRulePackListing(), nullptr);
    // A rule pack adds two particle listings, the generic one and the board's.
    EXPECT_EQ(mContent->getParticleListings().size(), 2u);
}

} // namespace
} // namespace ContentTest
