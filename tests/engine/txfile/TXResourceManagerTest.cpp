#include "engine/txfile/TXResourceManager.h"
#include "engine/txutility/TXRefObject.h"

#include "engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnex;

struct Asset : TXRefObject {
    explicit Asset(int* deaths)
        : m_deaths(deaths)
    {
    }
    ~Asset() override { ++*m_deaths; }
    int* m_deaths;
};

class TXResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("tex.pvr", "x");
        dir.write("model.tx3d", "y");
        TXFileManager::getInstance()->addSearchLocation(
            TXFileManager::kLocationApplication, dir.path().c_str());
        TXResourceManager::instantiate();
        cache = TXResourceManager::getInstance();
    }
    void TearDown() override
    {
        TXResourceManager::destroy();
        TXFileManager::shutdown();
    }

    EngineTest::ScratchDirectory dir;
    TXResourceManager* cache = nullptr;
    int deaths = 0;
};

TEST_F(TXResourceManagerTest, SameFileSameObjectUntilNobodyHoldsIt)
{
    auto* texture = new Asset(&deaths);
    EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), nullptr);
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", texture);
    EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), texture);
    // The key includes the type.
    EXPECT_EQ(cache->resCacheGet(kResCacheSpriteData, "tex.pvr"), nullptr);
    {
        TXSmartPointer<Asset> holder(texture);
        cache->resCacheClean(0xFFFFFFFFu);
        EXPECT_EQ(deaths, 0); // still held outside
        EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), texture);
    }
    EXPECT_EQ(deaths, 0);
    cache->resCacheClean(0xFFFFFFFFu);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), nullptr);
}

TEST_F(TXResourceManagerTest, DeleteDropsEveryReferenceOfTheCache)
{
    auto* model = new Asset(&deaths);
    TXSmartPointer<Asset> holder(model);
    cache->resCacheAdd(kResCacheModelFile, "model.tx3d", model);
    cache->resCacheAdd(kResCacheTexture, "__sysDefault__", new Asset(&deaths));
    EXPECT_EQ(cache->size(), 2u);
    cache->resCacheDelete(0xFFFFFFFFu);
    EXPECT_EQ(cache->size(), 0u);
    EXPECT_EQ(deaths, 1); // the unheld one
    EXPECT_EQ(model->getRefCount(), 1);
}

TEST_F(TXResourceManagerTest, ReleasedObjectsFreeWhatTheyHeldInTheSameClean)
{
    // A material (type 1) that holds a texture (type 4) of the same location:
    // freeing the material leaves the texture unshared before the walk gets there.
    struct Material : Asset {
        Material(int* d, Asset* t)
            : Asset(d)
            , texture(t)
        {
        }
        TXSmartPointer<Asset> texture;
    };
    auto* texture = new Asset(&deaths);
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", texture);
    cache->resCacheAdd(kResCacheMaterial, "tex.pvr", new Material(&deaths, texture));
    cache->resCacheClean(0xFFFFFFFFu);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(cache->size(), 0u);
}

TEST_F(TXResourceManagerTest, AddingUnderATakenKeyReplacesTheObject)
{
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", new Asset(&deaths));
    auto* second = new Asset(&deaths);
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", second);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), second);
}

} // namespace
