// Opening the packs of token sets and board-elements sets.
#include "shell/content/ContentManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"
#include "files/localization/LocalizationManager.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/LittleEndian.h"

#include <cstdio>

using Qorv::VantryDavivov::ResourceData;
using Qorv::VantryDavivov::ResourceManager;
using tarnex::TXFileManager;

namespace {

// Makes the set's folder the only custom file location and loads its
// "pack.bin" from there; null when the set's folder is too long for a file
// location (a cut folder would name another one) or the file is missing.
uint8_t* LoadPackOfSet(const ResourceData& set, int32_t& size)
{
    // size is 0 on every failure path.
    size = 0;
    if (set.GetFolder().size() > size_t(TXFileManager::kMaxPath)) {
        QORV_TRACE_ERROR("Content", "%s: folder path too long", set.GetName().c_str());
        return nullptr;
    }
    TXFileManager* files = TXFileManager::getInstance();
    // Clearing first makes this set's folder the only custom location, so a pack of a previously
    // opened set cannot be found instead.
    files->clearCustomSearchLocations();
    files->addSearchLocation(TXFileManager::kLocationCustom, set.GetFolder().c_str());
    char name[ContentManager::kPathCapacity];
    std::snprintf(name, sizeof name, "%s/%s", "", ContentManager::kPackFileName);
    uint8_t* pack = files->loadFile(name, &size);
    if (pack == nullptr)
        QORV_TRACE_ERROR("Content", "%s: cannot load %s", set.GetName().c_str(), name);
    return pack;
}

// Head of a token pack: version, count, count effect ids.
bool TokenPackHeadFits(const uint8_t* pack, int32_t size)
{
    // The 4-byte head (count at byte 2) must fit, then 4 bytes per effect id; for example, count 2
    // needs size 12. Subtracting after checking size >= 4 cannot wrap, and 4 times a 16-bit count
    // fits in 32 bits.
    return size >= 4 && uint32_t(size) - 4 >= 4u * LittleEndian16(pack + 2);
}

// Does nothing when there is no localization manager.
void LoadStrings(const char* folder, const char* format)
{
    if (auto* strings = Qorv::Localization::LocalizationManager::GetInstance())
        strings->LoadStrings(folder, format);
}

} // namespace

uint8_t* ContentManager::loadContent(
    int kind, const char* name, uint16_t& version, uint32_t& offset, int32_t* size)
{
    // length stays 0 for kinds that load nothing, so *size reports 0 for them.
    int32_t length = 0;
    uint8_t* pack = nullptr;
    switch (kind) {
    case kDlcTokens:
        pack = loadTokenPack(ResourceManager::kAssetTokens, name, version, offset, length);
        break;
    case kDlcRushTokens:
        pack = loadTokenPack(ResourceManager::kAssetRushTokens, name, version, offset, length);
        break;
    case kDlcRushTokensLevel2:
        pack
            = loadTokenPack(ResourceManager::kAssetRushTokensLevel2, name, version, offset, length);
        break;
    case kDlcRulePack:
        pack = loadRulePack(name, version, offset, length);
        break;
    // An environment opens no pack: only offset is zeroed and null is returned. kDlcNothing and
    // unknown kinds leave version and offset untouched.
    case kDlcEnvironment:
        offset = 0;
        break;
    default:
        break;
    }
    if (size != nullptr)
        *size = length;
    return pack;
}

uint8_t* ContentManager::loadTokenPack(
    int category, const char* name, uint16_t& version, uint32_t& offset, int32_t& size)
{
    const ResourceData* set
        = ResourceManager::Get()->GetAssetDataSet(category, name != nullptr ? name : "");
    if (set == nullptr)
        return nullptr;
    // offset is zeroed only once the set exists; for an unknown set, version and offset keep the
    // caller's values.
    offset = 0;
    uint8_t* pack = LoadPackOfSet(*set, size);
    if (pack == nullptr)
        return nullptr;
    // Checked before the count and ids are read, so the reads below stay inside the file.
    if (!TokenPackHeadFits(pack, size)) {
        QORV_TRACE_ERROR("Content", "%s: token pack of %d bytes is damaged; refused",
            set->GetName().c_str(), size);
        delete[] pack;
        size = 0;
        return nullptr;
    }
    if (set->DataExists("StringsDir"))
        LoadStrings(nullptr, (set->GetFolder() + set->GetData("StringsDir")).c_str());
    version = LittleEndian16(pack);
    offset += 2;
    if (set->DataExists("TokenParticlesDir"))
        addParticlesToList(set->GetData("TokenParticlesDir").c_str());
    // Layout: version at 0, count at 2, ids from 4. After the loop, offset is 4 + 4 * count, where
    // the caller's part starts.
    const uint16_t count = LittleEndian16(pack + offset);
    offset += 2;
    for (uint16_t i = 0; i < count; ++i, offset += 4)
        addActiveParticle(LittleEndian32(pack + offset));
    return pack;
}

uint8_t* ContentManager::loadRulePack(
    const char* name, uint16_t& version, uint32_t& offset, int32_t& size)
{
    offset = 0;
    const ResourceData* set = ResourceManager::Get()->GetAssetDataSet(
        ResourceManager::kAssetBoardElements, name != nullptr ? name : "");
    if (set == nullptr)
        return nullptr;
    uint8_t* pack = LoadPackOfSet(*set, size);
    if (pack == nullptr)
        return nullptr;
    // Two bytes are the least that holds the version.
    if (size < 2) {
        QORV_TRACE_ERROR("Content", "%s: rule pack of %d bytes; refused", name, size);
        delete[] pack;
        size = 0;
        return nullptr;
    }
    LoadStrings(kRulePackStringsFolder, nullptr);
    // When a rule pack listing was set, every listing and wanted effect kept so far is dropped,
    // token ones included. m_rulePackListing is reset because it points into m_listings.
    if (m_rulePackListing != nullptr) {
        m_listings.clear();
        m_active.clear();
        m_rulePackListing = nullptr;
    }
    // The generic listing is added before the set's ParticlesDir listing, so findEntry searches it
    // first.
    if (set->DataExists("GenericParticlesDir"))
        m_rulePackListing = addParticlesToList(set->GetData("GenericParticlesDir").c_str());
    if (set->DataExists("ParticlesDir"))
        addParticlesToList(set->GetData("ParticlesDir").c_str());
    version = LittleEndian16(pack);
    // The rule pack's own data starts right after the version.
    offset = 2;
    return pack;
}
