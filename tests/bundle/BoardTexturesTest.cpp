// Every texture the bundle's board-elements and environment sets name, in
// their models' texture records and in their definitions, is a file the
// game finds where its loaders look: the model's texture folder followed by
// the name and ".pvr", else the name and ".pvr" alone in the sets' folders.
#include "engine/txfile/TXFileManager.h"
#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TX3DFile.h"
#include "engine/txmodel/TXTextureSource.h"
#include "platform/os/StoragePaths.h"
#include "shell/catalogue/ResourceData.h"
#include "shell/catalogue/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Qorv::VantryDavivov::ResourceData;
using Qorv::VantryDavivov::ResourceManager;
using tarnex::TXFileManager;

constexpr int kBoardElements = 2;
constexpr int kEnvironments = 3;

// The English locale codes the content manager gives the localised folder.
const char* const kLocales[] = {"enUS", "enUK"};

// A set's models by key, with the key of the texture folder each is loaded
// with; the localised folder is a format taking the locale code.
struct ModelKey {
    const char* model;
    const char* folder;
};
std::vector<ModelKey> elementModels()
{
    std::vector<ModelKey> keys = {{"ElementsModel", "LocaleTextureDir"}};
    for (const char* key :
        {"ElementsNotLocalModel", "DiceModel", "ThirdDieModel", "HouseSlotModel",
            "HouseStaticModel", "HouseBuildModel", "HouseDestroyModel", "HotelStaticModel",
            "HotelBuildModel", "HotelDestroyModel", "RushHotel1StaticModel", "RushHotel1BuildModel",
            "RushHotel1DestroyModel", "RushHotel2StaticModel", "RushHotel2BuildModel",
            "RushHotel2DestroyModel", "RushHotel3StaticModel", "RushHotel3BuildModel",
            "RushHotel3DestroyModel", "RushHotel4StaticModel", "RushHotel4BuildModel",
            "RushHotel4DestroyModel", "JailModel", "JailBuildModel", "JailDestroyModel"})
        keys.push_back({key, "TextureDir"});
    return keys;
}

// Textures a definition names, loaded by the name alone.
const char* const kElementTextures[]
    = {"PropOwner1Texture", "PropOwner2Texture", "PropOwner3Texture", "PropOwner4Texture",
        "PropOwnerVantryTexture", "BoardShadowTexture", "CardShadowTexture", "DieShadowTexture",
        "MoneyShadowTexture", "PropShadowTexture", "JailColorTexture"};
const char* const kEnvironmentTextures[] = {"DiffuseCubemap", "SpecularCubemap"};
// Textures the board loads by a fixed name from the set's texture folder:
// the dice skins and normal maps, the stamp's head and base.
const char* const kNamedTextures[]
    = {"dice", "dice_normalmap", "dice_rush", "dice_rushnormalmap", "stamphead", "stampbase"};

class BoardTexturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
        ResourceManager::Get()->Refresh();
    }
    void TearDown() override
    {
        TXFileManager::shutdown();
        ResourceManager::Get()->ClearResources();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
    }

    static std::vector<const ResourceData*> sets(int category)
    {
        return ResourceManager::Get()->GetAssetDataSets(category);
    }

    // The search locations while a set loads: the sets' folders.
    static void searchIn(const std::vector<const ResourceData*>& folders)
    {
        TXFileManager* files = TXFileManager::getInstance();
        files->clearCustomSearchLocations();
        for (const ResourceData* set : folders)
            files->addSearchLocation(TXFileManager::kLocationCustom, set->GetFolder().c_str());
    }

    // As the material builder loads a texture record's image.
    static bool found(const std::string& folder, const std::string& name)
    {
        TXFileManager* files = TXFileManager::getInstance();
        return files->doesFileExistInLocation((folder + name + ".pvr").c_str(), nullptr) != 0
            || files->doesFileExistInLocation((name + ".pvr").c_str(), nullptr) != 0;
    }

    // The file names of a model's texture records; fails the test when the
    // model does not read.
    static std::vector<std::string> textureNames(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tarnex::TXByteStream stream(bytes.data(), static_cast<int>(bytes.size()), false);
        tarnex::TX3DFile file;
        std::vector<std::string> names;
        if (bytes.empty() || !file.load(stream)) {
            ADD_FAILURE() << path << " does not read";
            return names;
        }
        for (const tarnex::TXTextureSource* texture : file.getTextures())
            names.emplace_back(texture->getFileName() != nullptr ? texture->getFileName() : "");
        return names;
    }

    // Every texture of the set's models found with the given search locations.
    static void checkModels(const ResourceData& set, const std::vector<const ResourceData*>& search,
        const std::vector<ModelKey>& models, int& checked)
    {
        searchIn(search);
        for (const ModelKey& key : models) {
            SCOPED_TRACE(key.model);
            const std::string model = set.GetData(key.model);
            ASSERT_FALSE(model.empty());
            for (const char* locale : kLocales) {
                char folder[512];
                std::snprintf(folder, sizeof folder, set.GetData(key.folder).c_str(), locale);
                for (const std::string& name : textureNames(set.GetFolder() + model + ".txs")) {
                    EXPECT_TRUE(found(folder, name)) << "\"" << name << "\" in " << folder;
                    ++checked;
                }
            }
        }
    }
};

TEST_F(BoardTexturesTest, EveryModelTextureIsFoundWhereTheGameLooks)
{
    const std::vector<const ResourceData*> elements = sets(kBoardElements);
    const std::vector<const ResourceData*> environments = sets(kEnvironments);
    ASSERT_FALSE(elements.empty());
    ASSERT_FALSE(environments.empty());
    int checked = 0;
    for (const ResourceData* set : elements) {
        SCOPED_TRACE(set->GetName());
        // Board loading searches the environment's folder and the set's.
        std::vector<const ResourceData*> search = environments;
        search.push_back(set);
        checkModels(*set, search, elementModels(), checked);
    }
    for (const ResourceData* set : environments) {
        SCOPED_TRACE(set->GetName());
        checkModels(*set, {set}, {{"Model", "TextureDir"}}, checked);
    }
    EXPECT_GT(checked, 0) << "the models name textures";
}

TEST_F(BoardTexturesTest, EveryTextureOfASetDefinitionIsFound)
{
    struct Category {
        int category;
        std::vector<const char*> keys;
    };
    const Category categories[]
        = {{kBoardElements, {std::begin(kElementTextures), std::end(kElementTextures)}},
            {kEnvironments, {std::begin(kEnvironmentTextures), std::end(kEnvironmentTextures)}}};
    for (const Category& c : categories) {
        for (const ResourceData* set : sets(c.category)) {
            SCOPED_TRACE(set->GetName());
            searchIn({set});
            for (const char* key : c.keys) {
                const std::string name = set->GetData(key);
                EXPECT_FALSE(name.empty()) << key;
                EXPECT_TRUE(found("", name)) << key << " \"" << name << "\"";
            }
        }
    }
}

TEST_F(BoardTexturesTest, TexturesLoadedByNameAreInTheTextureFolder)
{
    for (const ResourceData* set : sets(kBoardElements)) {
        SCOPED_TRACE(set->GetName());
        searchIn({set});
        for (const char* name : kNamedTextures)
            EXPECT_TRUE(found(set->GetData("TextureDir"), name)) << name;
    }
}

} // namespace
