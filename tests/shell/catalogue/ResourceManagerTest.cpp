/*
 * Tests the ResourceManager catalogue by writing asset-set folders into the fixture's bundle and
 * download folders, calling Refreshed to rescan, and checking the lists, indexes and sets it
 * returns. The cases cover how category folders and set names match, ordering by byte order and by
 * an AssetSetOrder.json file, downloaded copies listed ahead of bundled ones, and the speed-die
 * game type redirecting tokens. They also cover clearing, and which definition files and values
 * are kept. The parameterised suites run one fresh scan per order file and per definition text.
 */
#include "CatalogueFixture.h"

#include <gmock/gmock.h>

namespace CatalogueTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ResourceManagerTest : public CatalogueFixture { };

TEST_F(ResourceManagerTest, CategoryFoldersMatchInAnyCaseAndSetNamesExactly)
{
    AddBundleSet("tokens", "Lantern");
    AddBundleSet("BOARDELEMENTS", "davivov");
    AddBundleSet("Environments", "HarbourOffice");
    AddBundleSet("Misc", "Stray");
    ResourceManager& catalogue = Refreshed();

    EXPECT_THAT(catalogue.GetAssetSetList(ResourceManager::kAssetTokens), ElementsAre("Lantern"));
    EXPECT_THAT(catalogue.GetAssetSetList(ResourceManager::kAssetEnvironments),
        ElementsAre("HarbourOffice"));
    // Lookup by set name is case-sensitive: the folder is "davivov", so this name finds no set and
    // its index is -1.
    EXPECT_EQ(catalogue.GetAssetDataSet(ResourceManager::kAssetBoardElements, "Devavor"), nullptr);
    EXPECT_EQ(catalogue.GetAssetIndex(ResourceManager::kAssetBoardElements, "Devavor"), -1);
    ASSERT_NE(catalogue.GetAssetDataSet(ResourceManager::kAssetBoardElements, "davivov"), nullptr);
    // Checks categories 1 through 7 to show that the set under the unrecognised Misc folder is put
    // in none of them.
    for (int category = 1; category <= 7; ++category) {
        for (const auto* set : catalogue.GetAssetDataSets(category))
            EXPECT_NE(set->GetName(), "Stray");
    }
}

TEST_F(ResourceManagerTest, SetsAreListedInByteOrderWithTheirFolders)
{
    // Names are written out of order; the expected B, a, b, c is plain byte order, with uppercase
    // before lowercase and no case folding.
    for (const char* name : {"c", "B", "a", "b"})
        AddBundleSet("Tokens", name);
    ResourceManager& catalogue = Refreshed();

    EXPECT_THAT(
        catalogue.GetAssetSetList(ResourceManager::kAssetTokens), ElementsAre("B", "a", "b", "c"));
    const auto* set = catalogue.GetAssetDataSet(ResourceManager::kAssetTokens, "a");
    ASSERT_NE(set, nullptr);
    // GetFolder gives the set's full folder path, ending in a slash.
    EXPECT_EQ(set->GetFolder(), (mBundle.Path() / "ResourceFolder/Tokens/a/").string());
    // The definition's Label member is read back as set data.
    EXPECT_EQ(set->GetData("Label"), "a");
}

// One order-file scenario: a description for failure output, the file text, and the Tokens list
// expected after scanning sets A to D.
struct OrderCase {
    const char* what;
    const char* orderFile; // null: no order file
    std::vector<std::string> expected;
};

class AssetSetOrderTest : public CatalogueFixture,
                          public ::testing::WithParamInterface<OrderCase> { };

TEST_P(AssetSetOrderTest, NamedSetsComeFirstAndTheRestKeepTheirOrder)
{
    // Sets are written A to D, so with no order file the byte-order scan already gives A, B, C, D.
    for (const char* name : {"A", "B", "C", "D"})
        AddBundleSet("Tokens", name);
    if (GetParam().orderFile != nullptr)
        WriteBundle("Tokens/AssetSetOrder.json", GetParam().orderFile);

    EXPECT_EQ(Refreshed().GetAssetSetList(ResourceManager::kAssetTokens), GetParam().expected)
        << GetParam().what;
}

// Names in the file come first, in file order, with their values ignored, and the rest keep scan
// order. For example, {"X": 0, "D": 0} skips the unknown X and gives D, A, B, C. In C, B, C the
// repeated C takes its later place, giving B, C, A, D. A file that fails to parse, or is not an
// object, leaves the scan order.
INSTANTIATE_TEST_SUITE_P(OrderFiles, AssetSetOrderTest,
    ::testing::Values(OrderCase {"no order file", nullptr, {"A", "B", "C", "D"}},
        OrderCase {"two named", R"({"B": 1, "A": 2})", {"B", "A", "C", "D"}},
        OrderCase {"unknown names are ignored", R"({"X": 0, "D": 0})", {"D", "A", "B", "C"}},
        OrderCase {"a repeated name takes its later place", R"({"C": 0, "B": 0, "C": 0})",
            {"B", "C", "A", "D"}},
        OrderCase {
            "values of any kind", R"({"D": [1, {"A": 2}], "C": null})", {"D", "C", "A", "B"}},
        OrderCase {"damaged file keeps the scan order", R"({"D": 0, "C": )", {"A", "B", "C", "D"}},
        OrderCase {"not an object", R"(["D", "C"])", {"A", "B", "C", "D"}}));

TEST_F(ResourceManagerTest, ADownloadedCopyComesBeforeTheBundlesCopy)
{
    AddBundleSet("Tokens", "Anchor");
    AddBundleSet("Tokens", "Lantern");
    WriteDownload("Tokens/Lantern/AssetSetDefinition.json", R"({"Origin": "download"})");
    ResourceManager& catalogue = Refreshed();

    EXPECT_THAT(catalogue.GetAssetSetList(ResourceManager::kAssetTokens),
        ElementsAre("Lantern", "Anchor", "Lantern"));
    EXPECT_EQ(catalogue.GetAssetIndex(ResourceManager::kAssetTokens, "Lantern"), 0);
    const auto* set = catalogue.GetAssetDataSet(ResourceManager::kAssetTokens, "Lantern");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetData("Origin"), "download");
    // The folder is under the download root, confirming the downloaded copy and not the bundle's
    // was returned.
    EXPECT_EQ(set->GetFolder(), sDownloadRoot + "ResourceFolder/Tokens/Lantern/");
}

TEST_F(ResourceManagerTest, WithoutADownloadRootOnlyTheBundleIsScanned)
{
    AddBundleSet("Tokens", "Anchor");
    WriteDownload("Tokens/Lantern/AssetSetDefinition.json", "{}");
    // With the hook cleared before the rescan, the download folder is not scanned, so Lantern,
    // present only there, is absent.
    ResourceManager::sGetRootDownloadDir = nullptr;

    EXPECT_THAT(Refreshed().GetAssetSetList(ResourceManager::kAssetTokens), ElementsAre("Anchor"));
}

TEST_F(ResourceManagerTest, TokensAreRedirectedToTheSpeedBoardsTokensInASpeedDieGame)
{
    AddBundleSet("Tokens", "Anchor");
    AddBundleSet("Tokens", "Lantern");
    AddBundleSet("RushTokens", "Lantern");
    ResourceManager& catalogue = Refreshed();

    // Game types 0 and 4 leave the Tokens category as scanned.
    for (int type : {0, 4}) {
        sGameType = type;
        EXPECT_THAT(catalogue.GetAssetSetList(ResourceManager::kAssetTokens),
            ElementsAre("Anchor", "Lantern"));
        EXPECT_EQ(catalogue.GetAssetIndex(ResourceManager::kAssetTokens, "Lantern"), 1);
    }
    // The game type is read through the hook at each query rather than at Refresh, so changing it
    // here without rescanning changes the answers.
    sGameType = ResourceManager::kSpeedDieGameType;
    const auto sets = catalogue.GetAssetDataSets(ResourceManager::kAssetTokens);
    ASSERT_EQ(sets.size(), 1u);
    // The redirect yields the very same set object as the RushTokens category; the pointers
    // compare equal.
    EXPECT_EQ(sets[0], catalogue.GetAssetDataSets(ResourceManager::kAssetRushTokens)[0]);
    EXPECT_THAT(catalogue.GetAssetSetList(ResourceManager::kAssetTokens), ElementsAre("Lantern"));
    EXPECT_EQ(catalogue.GetAssetIndex(ResourceManager::kAssetTokens, "Lantern"), 0);
    // Anchor exists only under Tokens, so once Tokens is redirected it is not found.
    EXPECT_EQ(catalogue.GetAssetDataSet(ResourceManager::kAssetTokens, "Anchor"), nullptr);
}

TEST_F(ResourceManagerTest, EmptyCategoriesAndClearedCataloguesAnswerNothing)
{
    AddBundleSet("Tokens", "Anchor");
    ResourceManager& catalogue = Refreshed();
    EXPECT_THAT(catalogue.GetAssetDataSets(ResourceManager::kAssetBoards), IsEmpty());
    // An unknown category number gives an empty list and index -1 rather than failing.
    EXPECT_THAT(catalogue.GetAssetSetList(99), IsEmpty());
    EXPECT_EQ(catalogue.GetAssetIndex(99, "Anchor"), -1);

    // After ClearResources nothing is found until the next Refresh.
    catalogue.ClearResources();
    EXPECT_THAT(catalogue.GetAssetDataSets(ResourceManager::kAssetTokens), IsEmpty());
    EXPECT_EQ(catalogue.GetAssetDataSet(ResourceManager::kAssetTokens, "Anchor"), nullptr);
}

// One definition-file scenario for the Lantern set: a description, the file text, and whether the
// set should survive the scan.
struct DefinitionCase {
    const char* what;
    const char* text; // null: no definition file
    bool kept;
};

class DefinitionFileTest : public CatalogueFixture,
                           public ::testing::WithParamInterface<DefinitionCase> { };

TEST_P(DefinitionFileTest, ASetWithoutAReadableDefinitionIsDropped)
{
    // Anchor always has a valid definition, showing that a bad Lantern definition drops only
    // Lantern and not the whole scan.
    AddBundleSet("Tokens", "Anchor");
    if (GetParam().text != nullptr)
        WriteBundle("Tokens/Lantern/AssetSetDefinition.json", GetParam().text);
    else
        WriteBundle("Tokens/Lantern/pack.bin", "x");

    const bool found
        = Refreshed().GetAssetDataSet(ResourceManager::kAssetTokens, "Lantern") != nullptr;
    EXPECT_EQ(found, GetParam().kept) << GetParam().what;
    EXPECT_NE(
        ResourceManager::Get()->GetAssetDataSet(ResourceManager::kAssetTokens, "Anchor"), nullptr);
}

// Only a single well-formed JSON object is kept, even an empty one. Empty, truncated, malformed,
// array-topped or trailing-text files all drop the set.
INSTANTIATE_TEST_SUITE_P(Definitions, DefinitionFileTest,
    ::testing::Values(DefinitionCase {"no definition file", nullptr, false},
        DefinitionCase {"empty file", "", false},
        DefinitionCase {"cut short", R"({"StringID": "12)", false},
        DefinitionCase {"missing comma", R"({"A": "1" "B": "2"})", false},
        DefinitionCase {"array at the top", R"(["A", "1"])", false},
        DefinitionCase {"text after the object", R"({"A": "1"} x)", false},
        DefinitionCase {"empty object", "{}", true},
        DefinitionCase {"string members", R"({"A": "1", "B": ""})", true}));

TEST_F(ResourceManagerTest, DefinitionValuesThatAreNotStringsAreRefusedOneByOne)
{
    // StringID appears twice, and several values are not strings; non-string values are refused
    // one member at a time, without refusing the set.
    WriteBundle("Tokens/Lantern/AssetSetDefinition.json", R"({
        "StringID": "1919250001",
        "StringIDShort": 1919250002,
        "JailAnimHasPosition": true,
        "SoundsDir": null,
        "Models": {"StringsDir": "inner"},
        "Animations": ["idle", "walk"],
        "StringsDir": "strings/strings_%s.dat",
        "TokenParticlesDir": "particles",
        "StringID": "1919250003"
    })");
    const auto* set = Refreshed().GetAssetDataSet(ResourceManager::kAssetTokens, "Lantern");
    ASSERT_NE(set, nullptr);

    // Of the two StringID members, the later one is kept.
    EXPECT_EQ(set->GetData("StringID"), "1919250003");
    // The StringsDir nested inside Models does not replace the top-level member.
    EXPECT_EQ(set->GetData("StringsDir"), "strings/strings_%s.dat");
    EXPECT_EQ(set->GetData("TokenParticlesDir"), "particles");
    // Number, boolean, null, object and array values each leave no entry, and GetData on a missing
    // key gives an empty string.
    for (const char* refused :
        {"StringIDShort", "JailAnimHasPosition", "SoundsDir", "Models", "Animations"}) {
        EXPECT_FALSE(set->DataExists(refused)) << refused;
        EXPECT_EQ(set->GetData(refused), "") << refused;
    }
}

} // namespace
} // namespace CatalogueTest
