// The bundle's token packs name files the bundle holds: each pack's
// definition reads whole after its head, and its skeleton, models and clips
// are in the set's models/ and animations/ folders.
#include "board/scene/TokenDefinition.h"
#include "rules/RecordReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(TokenPacksTest, EveryPackNamesTheFilesOfItsSet)
{
    struct Category {
        const char* name;
        bool speedBoard;
        size_t clips;
    };
    const Category categories[]
        = {{"Tokens", false, 9}, {"RushTokens", true, 11}, {"RushTokensLevel2", true, 11}};
    const fs::path resources = fs::path(DAVIVOV_BUNDLE_DIR) / "ResourceFolder";
    for (const Category& category : categories) {
        for (const auto& set : fs::directory_iterator(resources / category.name)) {
            if (!set.is_directory())
                continue;
            SCOPED_TRACE(set.path().string());
            std::ifstream in(set.path() / "pack.bin", std::ios::binary);
            const std::vector<uint8_t> pack(
                (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(pack.empty());
            // Head: format version, then the particle effects the piece wants.
            RecordReader head(pack.data(), pack.size());
            head.u16();
            head.skip(4 * static_cast<size_t>(head.u16()));
            ASSERT_TRUE(head.ok());
            size_t offset = head.pos();
            TokenDefinition d;
            ASSERT_TRUE(
                ReadTokenDefinition(pack.data(), pack.size(), offset, category.speedBoard, d));
            EXPECT_EQ(offset, pack.size());
            EXPECT_GT(d.walkSpeed, 0.0f);
            EXPECT_EQ(d.animations.size(), category.clips);
            EXPECT_TRUE(fs::exists(set.path() / "models" / (d.skeleton + ".txs"))) << d.skeleton;
            ASSERT_EQ(d.models.size(), 2u);
            for (const TokenModelEntry& m : d.models)
                EXPECT_TRUE(fs::exists(set.path() / "models" / (m.file + ".txs"))) << m.file;
            for (const TokenAnimationEntry& a : d.animations)
                EXPECT_TRUE(fs::exists(set.path() / "animations" / (a.file + ".txs"))) << a.file;
        }
    }
}

} // namespace
