// Reads the input as one of an asset set's files, chosen by its first byte:
// 0 the particle listing, 1 the token pack, 2 the set's definition, 3 the
// category's order file. The set is then catalogued and its pack loaded;
// what the content manager keeps must lie within what it read.
#include "FuzzScratchFile.h"
#include "engine/txfile/TXFileManager.h"
#include "platform/os/StoragePaths.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Qorv::VantryDavivov::ResourceManager;

const char* const kFiles[] = {"ResourceFolder/Tokens/Fuzz/fx/particle_listing.bin",
    "ResourceFolder/Tokens/Fuzz/pack.bin", "ResourceFolder/Tokens/Fuzz/AssetSetDefinition.json",
    "ResourceFolder/Tokens/AssetSetOrder.json"};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void WriteDefaults()
{
    static const uint8_t kListing[] = {1, 0, 1, 0, 7, 0, 0, 0, 2, 0, 'f', 'x'};
    static const uint8_t kPack[] = {1, 0, 1, 0, 7, 0, 0, 0, 'd'};
    static const std::string kDefinition = R"({"TokenParticlesDir": "fx"})";
    static const std::string kOrder = R"({"Fuzz": 0})";
    FuzzSupport::WriteScratchFile(kFiles[0], kListing, sizeof kListing);
    FuzzSupport::WriteScratchFile(kFiles[1], kPack, sizeof kPack);
    FuzzSupport::WriteScratchFile(
        kFiles[2], reinterpret_cast<const uint8_t*>(kDefinition.data()), kDefinition.size());
    FuzzSupport::WriteScratchFile(
        kFiles[3], reinterpret_cast<const uint8_t*>(kOrder.data()), kOrder.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        std::filesystem::create_directories(
            FuzzSupport::ScratchFolder() + "ResourceFolder/Tokens/Fuzz/fx");
        Platform::Os::StoragePaths::SetBundleDirectory(FuzzSupport::ScratchFolder().c_str());
        return true;
    }();
    if (!prepared || size == 0)
        return 0;
    WriteDefaults();
    FuzzSupport::WriteScratchFile(kFiles[data[0] % 4], data + 1, size - 1);

    ResourceManager::Get()->Refresh();
    ContentManager* content = ContentManager::instantiate("", "");
    uint16_t version = 0;
    uint32_t offset = 0;
    int32_t packSize = 0;
    uint8_t* pack
        = content->loadContent(ContentManager::kDlcTokens, "Fuzz", version, offset, &packSize);
    Check(pack == nullptr || (offset >= 4 && offset <= uint32_t(packSize)));
    for (const auto& listing : content->getParticleListings())
        Check(listing->entries.size() == listing->count);
    delete[] pack;
    tarnex::TXFileManager::shutdown();
    return 0;
}
