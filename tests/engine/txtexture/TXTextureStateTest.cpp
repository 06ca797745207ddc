#include "engine/txtexture/RecordingTexture.h"

#include <gtest/gtest.h>

namespace {

using EngineTest::RecordingTexture;
using tarnex::TXTexture;

TEST(TXTextureStateTest, OnlyChangedSettingsAreApplied)
{
    RecordingTexture t;
    TXTexture::InitParam p;
    p.width = 4;
    p.height = 4;
    t.init(p);
    t.commitState();
    t.calls.clear();
    EXPECT_FALSE(t.isDirty());

    t.setWrapping(TXTexture::kWrapRepeat, TXTexture::kWrapRepeat); // as applied
    EXPECT_FALSE(t.isDirty());
    t.setWrapT(TXTexture::kWrapClamp);
    t.setWrapT(TXTexture::kWrapClamp);
    EXPECT_EQ(t.getDirtyBits(), tarnex::TXTextureAsset::kDirtyWrapT);
    t.commitDirtyState();
    EXPECT_EQ(t.calls, (std::vector<std::string> {"wrapT 0"}));
    EXPECT_FALSE(t.isDirty());
    EXPECT_EQ(t.getAppliedState().wrapS, TXTexture::kWrapRepeat);

    // A filter set back to the applied value before the commit sends nothing.
    t.calls.clear();
    t.setMagFilter(TXTexture::kMagNearest);
    t.setMagFilter(TXTexture::kMagLinear);
    t.commitDirtyState();
    EXPECT_TRUE(t.calls.empty());
}

TEST(TXTextureStateTest, FullCommitSendsEverySettingOnce)
{
    RecordingTexture t;
    t.init({});
    t.commitState();
    const std::vector<std::string> all {"mag 1", "min 1", "mip 0", "wrapS 1", "wrapT 1", "aniso"};
    EXPECT_EQ(t.calls, all);

    // GL's texture holds them now: a full commit sends only what changed.
    t.calls.clear();
    t.commitState();
    EXPECT_EQ(t.calls, std::vector<std::string> {});
    t.setWrapS(tarnex::TXTexture::kWrapClamp);
    t.commitState();
    EXPECT_EQ(t.calls, std::vector<std::string> {"wrapS 0"});
    EXPECT_FALSE(t.isDirty());

    // A texture initialised again (a new GL texture) gets all six again.
    t.init({});
    t.calls.clear();
    t.commitState();
    EXPECT_EQ(t.calls, all);
}

} // namespace
