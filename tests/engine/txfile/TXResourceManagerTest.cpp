/*
 * Checks how the TXResourceManager cache holds objects keyed by type and name. The Asset type
 * counts its own destructions into an int that the fixture owns, so each test can see exactly when
 * the cache frees an object. The expectations show that clean frees only objects nobody else
 * holds, that delete drops all of the cache's references, and that adding under a taken key frees
 * the old object.
 */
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
    // m_deaths must outlive the asset, and the fixture's counter does.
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
        // The directory and its search location are set before the cache is created, and TearDown
        // undoes them in reverse.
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
        // The outside holder keeps the texture alive through the clean, and it stays in the cache.
        EXPECT_EQ(deaths, 0); // still held outside
        EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), texture);
    }
    // Letting go of the holder frees nothing by itself; the object is freed only at the next
    // clean.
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
    // Only the asset nobody else held dies. The model stays alive with one reference, the
    // holder's.
    EXPECT_EQ(deaths, 1); // the unheld one
    EXPECT_EQ(model->getRefCount(), 1);
}

TEST_F(TXResourceManagerTest, ReleasedObjectsFreeWhatTheyHeldInTheSameClean)
{
    // An object that holds another cached one: freeing the holder leaves the
    // held object unshared, whether the walk meets it after the holder (a
    // material's texture) or before it (a model file's mesh data).
    struct Holder : Asset {
        Holder(int* d, Asset* held)
            : Asset(d)
            , held(held)
        {
        }
        TXSmartPointer<Asset> held;
    };
    struct Case {
        ResCacheType holder, held;
    };
    for (const Case& c : {Case {kResCacheMaterial, kResCacheTexture},
             Case {kResCacheModelFile, kResCacheMeshData}}) {
        deaths = 0;
        auto* held = new Asset(&deaths);
        cache->resCacheAdd(c.held, "tex.pvr", held);
        cache->resCacheAdd(c.holder, "tex.pvr", new Holder(&deaths, held));
        cache->resCacheClean(0xFFFFFFFFu);
        // Each case frees both objects in one clean, whichever kind the walk meets first.
        EXPECT_EQ(deaths, 2) << c.holder;
        EXPECT_EQ(cache->size(), 0u) << c.holder;
    }
}

TEST_F(TXResourceManagerTest, AddingUnderATakenKeyReplacesTheObject)
{
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", new Asset(&deaths));
    auto* second = new Asset(&deaths);
    cache->resCacheAdd(kResCacheTexture, "tex.pvr", second);
    // Adding a second object under the same key frees the first one at once.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(cache->resCacheGet(kResCacheTexture, "tex.pvr"), second);
}

} // namespace
