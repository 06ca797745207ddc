// Particle-effect listings and the effects the token packs ask for.
#include "shell/content/ContentManager.h"

#include "core/trace/TracePoint.h"
#include "engine/tx2d/TDravo.h"
#include "engine/tx2d/TXG2DUtil.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "shell/content/LittleEndian.h"

#include <algorithm>
#include <cstdio>
#include <memory>

using tarnex::TXFileManager;

// Unset by default, which makes finalizeAndLoadParticleEffects load nothing.
tarnex::TXParticleSystem* (*ContentManager::sGetParticleSystem)() = nullptr;

namespace {

// Reads the listing's entries; false when an entry runs past the end of the
// file or has a negative name length.
bool ParseListing(const uint8_t* bytes, int32_t size, Particle_Listing& listing)
{
    // Head: two bytes not read here, then the 16-bit entry count at byte 2; entries start at byte
    // 4.
    if (size < 4)
        return false;
    const auto end = static_cast<uint32_t>(size);
    listing.count = LittleEndian16(bytes + 2);
    uint32_t at = 4;
    for (uint16_t i = 0; i < listing.count; ++i) {
        // at never passes end, so end - at cannot wrap; each entry needs 6 bytes for its 32-bit id
        // and 16-bit name length.
        if (end - at < 6)
            return false;
        const uint32_t id = LittleEndian32(bytes + at);
        const auto length = static_cast<int16_t>(LittleEndian16(bytes + at + 4));
        at += 6;
        // The name length is read as signed. For example, one entry named "abc" needs 4 + 6 + 3 =
        // 13 bytes.
        if (length < 0 || end - at < uint32_t(length))
            return false;
        listing.entries.push_back(
            {id, std::string(reinterpret_cast<const char*>(bytes + at), size_t(length)), &listing});
        at += uint32_t(length);
    }
    return true;
}

} // namespace

const Particle_Listing* ContentManager::addParticlesToList(const char* folder)
{
    if (folder == nullptr)
        return nullptr;
    char path[kPathCapacity];
    // snprintf reports the full length, so a result of sizeof path or more means the path was cut,
    // and the listing is not read.
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, kListingFileName);
    if (length < 0 || size_t(length) >= sizeof path)
        return nullptr;
    int32_t size = 0;
    uint8_t* bytes = TXFileManager::getInstance()->loadFile(path, &size);
    // A zero-size file is treated as missing; the buffer is freed either way.
    if (bytes == nullptr || size == 0) {
        delete[] bytes;
        return nullptr;
    }
    // Heap allocation keeps the listing's address fixed. The entries' back pointers and the
    // returned pointer rely on this until m_listings is cleared.
    auto listing = std::make_unique<Particle_Listing>();
    listing->folder = folder;
    const bool parsed = ParseListing(bytes, size, *listing);
    delete[] bytes;
    // On failure the partly filled listing is discarded with its unique_ptr.
    if (!parsed) {
        QORV_TRACE_ERROR("Content", "%s of %d bytes is damaged; refused", path, size);
        return nullptr;
    }
    m_listings.push_back(std::move(listing));
    return m_listings.back().get();
}

void ContentManager::initParticleEffectList()
{
    m_active.clear();
}

void ContentManager::addActiveParticle(uint32_t id)
{
    // Duplicate ids are ignored, so the wanted list keeps each id once, in the order it was first
    // asked for.
    const bool known = std::any_of(
        m_active.begin(), m_active.end(), [id](const ActiveParticle& p) { return p.id == id; });
    if (!known)
        m_active.push_back({id});
}

const ParticleEffectEntry* ContentManager::findEntry(uint32_t id) const
{
    // Listings are searched in the order they were added; for an id listed twice, the first
    // listing wins.
    for (const auto& listing : m_listings) {
        for (const ParticleEffectEntry& entry : listing->entries) {
            if (entry.id == id)
                return &entry;
        }
    }
    return nullptr;
}

void ContentManager::finalizeAndLoadParticleEffects()
{
    tarnex::TXParticleSystem* system = sGetParticleSystem ? sGetParticleSystem() : nullptr;
    // Without a particle system the wanted list is still emptied.
    if (system == nullptr) {
        m_active.clear();
        return;
    }
    system->resetSystem();
    // Slots are handed out consecutively and only on success. With wanted A, B, C and B
    // unloadable, A takes slot 0, C takes 1 and the generic effects start at 2.
    int slot = 0;
    for (const ActiveParticle& particle : m_active) {
        const ParticleEffectEntry* entry = findEntry(particle.id);
        if (entry != nullptr && loadEffect(system, slot, *entry))
            ++slot;
    }
    m_active.clear();
    if (m_rulePackListing == nullptr)
        return;
    for (const ParticleEffectEntry& entry : m_rulePackListing->entries) {
        if (loadEffect(system, slot, entry))
            ++slot;
    }
}

bool ContentManager::loadEffect(
    tarnex::TXParticleSystem* system, int slot, const ParticleEffectEntry& entry)
{
    const char* folder = entry.listing->folder.c_str();
    char dataName[kPathCapacity];
    char spriteName[kPathCapacity];
    const int dataLength
        = std::snprintf(dataName, sizeof dataName, "%s/%s.dat", folder, entry.name.c_str());
    const int spriteLength
        = std::snprintf(spriteName, sizeof spriteName, "%s/sprite/particles", folder);
    // A name that would be cut fails the effect silently, before anything is loaded.
    if (dataLength < 0 || size_t(dataLength) >= sizeof dataName || spriteLength < 0
        || size_t(spriteLength) >= sizeof spriteName)
        return false;
    int32_t size = 0;
    // The unique_ptr frees the data with delete[] once the particle system has been given it.
    std::unique_ptr<uint8_t[]> data(TXFileManager::getInstance()->loadFile(dataName, &size));
    if (data == nullptr) {
        QORV_TRACE_ERROR("Content", "particle effect %u: cannot load %s", entry.id, dataName);
        return false;
    }
    tarnex::TDravo* sprite
        = tarnex::TXG2DUtil::loadSprite(spriteName, 0, tarnex::TXG2DUtil::m_defaultTextureState);
    bool loaded = system->loadEffect(slot, entry.id, data.get(), size_t(size), sprite);
    // An effect that took the sprite holds a reference; otherwise it is ours.
    if (sprite != nullptr && sprite->getRefCount() == 0)
        delete sprite;
    if (!loaded)
        QORV_TRACE_ERROR("Content", "particle effect %u: %s refused", entry.id, dataName);
    return loaded;
}
