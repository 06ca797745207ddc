// Particle-effect listings and the effects the token packs ask for.
#include "shell/content/ContentManager.h"

#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"
#include "shell/content/LittleEndian.h"

#include <algorithm>
#include <cstdio>

using tarnex::TXFileManager;

namespace {

// Reads the listing's entries; false when an entry runs past the end of the
// file or has a negative name length.
bool ParseListing(const uint8_t* bytes, int32_t size, Particle_Listing& listing)
{
    if (size < 4)
        return false;
    const auto end = static_cast<uint32_t>(size);
    listing.count = LittleEndian16(bytes + 2);
    uint32_t at = 4;
    for (uint16_t i = 0; i < listing.count; ++i) {
        if (end - at < 6)
            return false;
        const uint32_t id = LittleEndian32(bytes + at);
        const auto length = static_cast<int16_t>(LittleEndian16(bytes + at + 4));
        at += 6;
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
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, kListingFileName);
    if (length < 0 || size_t(length) >= sizeof path)
        return nullptr;
    int32_t size = 0;
    uint8_t* bytes = TXFileManager::getInstance()->loadFile(path, &size);
    if (bytes == nullptr || size == 0) {
        delete[] bytes;
        return nullptr;
    }
    auto listing = std::make_unique<Particle_Listing>();
    listing->folder = folder;
    const bool parsed = ParseListing(bytes, size, *listing);
    delete[] bytes;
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
    const bool known = std::any_of(
        m_active.begin(), m_active.end(), [id](const ActiveParticle& p) { return p.id == id; });
    if (!known)
        m_active.push_back({id});
}

const ParticleEffectEntry* ContentManager::findEntry(uint32_t id) const
{
    for (const auto& listing : m_listings) {
        for (const ParticleEffectEntry& entry : listing->entries) {
            if (entry.id == id)
                return &entry;
        }
    }
    return nullptr;
}
