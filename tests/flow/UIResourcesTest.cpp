// The UI resources: seat colours, token display names and the token icons,
// looked up in the "images" folder of each token set in the bundle.
#include "flow/UIResources.h"
#include "flow/GameController.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIImage.h"
#include "objects/views/UImageIO.h"
#include "platform/os/StoragePaths.h"
#include "rules/GameType.h"
#include "shell/catalogue/ResourceManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace Qorv::VantryDavivov;

namespace {

// A 1 x 1 RGBA image.
const unsigned char kPixelPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00,
    0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c,
    0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Fixture that writes three token sets to a temporary folder, points the bundle directory at it
// and refreshes the catalogue before taking the UIResources instance, so the catalogue and icons
// come from these files alone.
class UIResourcesTest : public ::testing::Test {
protected:
    // A bundle whose token "Hat" has its two icons, "Car" has none and
    // "Plain" has no display name.
    void SetUp() override
    {
        // A random suffix keeps separate runs from sharing one folder.
        m_Bundle = std::filesystem::temp_directory_path()
            / ("davivov-tokens-" + std::to_string(std::random_device {}()));
        // Only Hat gets its icon files, but every set gets an images folder.
        writeSet("Hat", R"({"StringID": "1684300801"})", true);
        writeSet("Car", R"({"StringID": "1684300802"})", false);
        writeSet("Plain", R"({"SoundsDir": "sounds/"})", false);
        Platform::Os::StoragePaths::SetBundleDirectory(m_Bundle.c_str());
        // The catalogue is rescanned after the directory changes, so it lists the three sets.
        ResourceManager::Get()->Refresh();
        // Image reading is set up before any icon is loaded.
        UImageIO::init();
        resources = UIResources::resources();
    }

    void TearDown() override
    {
        // Gives back the fixture's reference; the last test swaps in a fresh instance before this
        // runs.
        if (resources != nullptr)
            resources->release();
        // The speed-board test creates the controller through GetInstance; destroying it here
        // keeps its game type from reaching the next test.
        GameController::DestroyInstance();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        // The catalogue is rescanned with no bundle before the folder is removed.
        ResourceManager::Get()->Refresh();
        std::filesystem::remove_all(m_Bundle);
    }

    void writeSet(const std::string& name, const std::string& definition, bool icons)
    {
        const auto folder = m_Bundle / "ResourceFolder" / "Tokens" / name;
        std::filesystem::create_directories(folder / "images");
        std::ofstream(folder / "AssetSetDefinition.json") << definition;
        // Both icons are written from the same one-pixel image, or neither is.
        for (const char* file : {"icon_small.png", "icon.png"}) {
            if (icons) {
                std::ofstream out(folder / "images" / file, std::ios::binary);
                out.write(reinterpret_cast<const char*>(kPixelPng), sizeof kPixelPng);
            }
        }
    }

    static std::vector<std::string> catalogueNames(int category)
    {
        std::vector<std::string> names;
        // Names in catalogue order, so comparing them with the table checks both membership and
        // order.
        for (const ResourceData* set : ResourceManager::Get()->GetAssetDataSets(category))
            names.push_back(set->GetName());
        return names;
    }

    static std::vector<std::string> tableNames(const UIResources* r)
    {
        std::vector<std::string> names;
        for (const UIResources::TokenImage& token : r->tokenImages())
            names.push_back(token.name);
        return names;
    }

    std::filesystem::path m_Bundle;
    UIResources* resources = nullptr;
};

} // namespace

TEST_F(UIResourcesTest, SeatsZeroToThreeHaveColoursAndAnyOtherSeatIsGrey)
{
    struct Case {
        int seat;
        UIResources::Color colour;
    };
    const Case cases[] = {
        {0, {1, 0, 0, 1}},
        {1, {1, 1, 0, 1}},
        {2, {0, 1, 0, 1}},
        {3, {0, 0, 1, 1}},
        {-1, {0.5f, 0.5f, 0.5f, 1}},
        {4, {0.5f, 0.5f, 0.5f, 1}},
        {INT_MIN, {0.5f, 0.5f, 0.5f, 1}},
    };
    // Any seat outside 0 to 3, including -1, 4 and INT_MIN, gets grey.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        // Compared field by field.
        const UIResources::Color got = resources->getPlayerColor(c.seat);
        EXPECT_EQ(got.r, c.colour.r);
        EXPECT_EQ(got.g, c.colour.g);
        EXPECT_EQ(got.b, c.colour.b);
        EXPECT_EQ(got.a, c.colour.a);
    }
}

TEST_F(UIResourcesTest, ATokensDisplayNameIsTheStringIdOfItsSet)
{
    // The StringID text is read as the number; a set without that key, an unknown set and an empty
    // name all give 0.
    EXPECT_EQ(UIResources::getTokenNameFromId("Hat"), 1684300801u);
    EXPECT_EQ(UIResources::getTokenNameFromId("Car"), 1684300802u);
    EXPECT_EQ(UIResources::getTokenNameFromId("Plain"), 0u) << "a set without a name";
    EXPECT_EQ(UIResources::getTokenNameFromId("Submarine"), 0u) << "no such set";
    EXPECT_EQ(UIResources::getTokenNameFromId(""), 0u);
}

TEST_F(UIResourcesTest, TokenIconsComeFromTheImagesFolderOfEachSet)
{
    resources->loadResourcesFromRules();
    const std::vector<std::string> names = catalogueNames(kAssetTokens);
    // The table lists the same sets in the same order as the catalogue.
    ASSERT_EQ(tableNames(resources), names);
    const std::string bundle = Platform::Os::StoragePaths::BundleDirectory();
    for (const UIResources::TokenImage& token : resources->tokenImages()) {
        SCOPED_TRACE(token.name);
        // Car and Plain have no icon files yet still get both image objects, whose width is zero.
        ASSERT_NE(token.icon, nullptr);
        ASSERT_NE(token.smallIcon, nullptr);
        const CGLImage* icon = token.icon->glImage();
        const CGLImage* small = token.smallIcon->glImage();
        const std::string folder = "ResourceFolder/Tokens/" + token.name + "/images/";
        const std::string& iconPath = token.icon->filePath();
        EXPECT_NE(iconPath.find(folder + "icon.png"), std::string::npos) << iconPath;
        EXPECT_NE(token.smallIcon->filePath().find(folder + "icon_small.png"), std::string::npos);
        // rfind at position 0 is a prefix test: the path begins with the bundle directory.
        EXPECT_EQ(iconPath.rfind(bundle, 0), 0u) << "inside the bundle";
        // Only the large icon loses its top and bottom two rows.
        EXPECT_EQ(icon->subTop, 2);
        EXPECT_EQ(icon->subBottom, -2);
        EXPECT_EQ(small->subTop, 0);
        EXPECT_EQ(small->subBottom, 0);
        // Only the first set ships its icon files.
        EXPECT_EQ(token.icon->GetSize().width > 0, token.name == "Hat");
        EXPECT_EQ(token.smallIcon->GetSize().width > 0, token.name == "Hat");
    }
}

TEST_F(UIResourcesTest, TheSpeedBoardLoadsTheSpeedTokensAndASecondLoadReplacesTheTable)
{
    resources->loadResourcesFromRules();
    // The game type is read on each load: the speed board loads the rush token category and
    // classic the plain one, and each load replaces the table instead of adding to it.
    GameController::GetInstance()->game().setGameType(kGameTypeSpeedBoard);
    resources->loadResourcesFromRules();
    EXPECT_EQ(tableNames(resources), catalogueNames(kAssetRushTokens));
    GameController::GetInstance()->game().setGameType(kGameTypeClassic);
    resources->loadResourcesFromRules();
    EXPECT_EQ(tableNames(resources), catalogueNames(kAssetTokens));
}

TEST_F(UIResourcesTest, TheResourcesEndWithTheirLastReference)
{
    EXPECT_EQ(UIResources::resources(), resources);
    // resources() returned the same object as in SetUp and left its count at 1.
    EXPECT_EQ(resources->_get_retainCount(), 1);
    resources->loadResourcesFromRules();
    resources->release(); // the images go with it (the sanitizer build reports a leak)
    // After the last release, resources() gives an instance with a count of 1 and no token images,
    // so the loaded table did not survive.
    resources = UIResources::resources();
    EXPECT_EQ(resources->_get_retainCount(), 1);
    EXPECT_TRUE(resources->tokenImages().empty());
}
