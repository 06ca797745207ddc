/*
 * A process-wide table of 21 slots, each holding a file name from the listing and an effect that
 * is built lazily. getInstance reads the listing once. getEffectById loads and parses the effect
 * file on the first request for an id, keeps the effect, and on every call moves that effect's
 * emitters under the caller's parent control. Listing reads go into a copy, so a bad listing
 * leaves the table as it was.
 */
#include "boardart/particle2d/ParticleEffectFactory.h"

#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "boardart/particle2d/ParticleFileReader.h"
#include "core/trace/TracePoint.h"
#include "engine/txfile/TXFileManager.h"

#include <cstring>
#include <memory>

namespace {

// The file name of a listed name: the name with ".bin" appended, cut to 511
// bytes with its terminator (so a name of 507 or more keeps only part of the
// suffix, and one of 510 none).
void StoreFileName(const char* name, char* slot)
{
    // Copying into a buffer whose last byte is set to zero makes sure the name handed on is
    // terminated, even when the source runs long.
    char copy[ParticleEffectFactory::kFileNameSize];
    std::strncpy(copy, name, sizeof copy - 1);
    copy[sizeof copy - 1] = '\0';
    tarnex::TXFileManager::getInstance()->getFileNameWithExtension(copy, "bin", slot, 511);
}

} // namespace

ParticleEffectFactory* ParticleEffectFactory::getInstance()
{
    // The local static runs the lambda only once, so the listing is read on the first call alone.
    static ParticleEffectFactory* instance = [] {
        auto* factory = new ParticleEffectFactory();
        factory->appendEffectListing(kListingPath);
        return factory;
    }();
    return instance;
}

ParticleEffectFactory::~ParticleEffectFactory()
{
    for (ParticleEffect2d* effect : m_pEffects)
        delete effect;
}

const char* ParticleEffectFactory::getFileName(unsigned id) const
{
    return id < kEffectCount ? m_szFileNames[id] : "";
}

void ParticleEffectFactory::appendEffectListing(const char* path)
{
    int32_t size = 0;
    // The unique_ptr frees the loaded buffer on every return path.
    std::unique_ptr<uint8_t[]> bytes(tarnex::TXFileManager::getInstance()->loadFile(path, &size));
    if (bytes == nullptr) {
        QORV_TRACE_ERROR("Particle2D", "no effect listing %s", path);
        return;
    }
    if (!readEffectListing(bytes.get(), size_t(size)))
        QORV_TRACE_ERROR("Particle2D", "bad effect listing %s", path);
}

bool ParticleEffectFactory::readEffectListing(const uint8_t* bytes, size_t size)
{
    ParticleFileReader in(bytes, size);
    const uint16_t count = in.u16();
    // A count of 0 is a valid, empty listing that changes nothing; a count that could not be read
    // returns false.
    if (!in.ok() || count == 0)
        return in.ok();
    // Read whole into a copy, so that a bad entry anywhere changes nothing.
    auto names = std::make_unique<char[][kFileNameSize]>(kEffectCount);
    std::memcpy(names.get(), m_szFileNames, sizeof m_szFileNames);
    char name[kMaxNameLength + 1];
    for (unsigned i = 0; i < count && in.ok(); ++i) {
        const uint32_t id = in.u32();
        const int16_t length = in.i16();
        // A failed check or text read marks the reader as failed, which ends the loop. When an id
        // appears twice, the later entry wins.
        if (in.check(id < kEffectCount && length >= 0 && length <= kMaxNameLength)
            && in.text(name, size_t(length)))
            StoreFileName(name, names[id]);
    }
    // Bytes left over after the entries make the whole listing bad.
    if (!in.check(in.remaining() == 0))
        return false;
    std::memcpy(m_szFileNames, names.get(), sizeof m_szFileNames);
    return true;
}

ParticleEffect2d* ParticleEffectFactory::getEffectById(unsigned id, Ulvo::UlvoControl* parent)
{
    if (id >= kEffectCount) {
        QORV_TRACE_ERROR("Particle2D", "no effect id %u", id);
        return nullptr;
    }
    if (m_pEffects[id] == nullptr) {
        // The first character of a listed name is not part of the path.
        const char* stored = m_szFileNames[id];
        // A stored name of 0 or 1 characters leaves no path once the first character is skipped.
        if (std::strlen(stored) <= 1) {
            QORV_TRACE_ERROR("Particle2D", "effect %u is not listed", id);
            return nullptr;
        }
        int32_t size = 0;
        std::unique_ptr<uint8_t[]> bytes(
            tarnex::TXFileManager::getInstance()->loadFile(stored + 1, &size));
        if (bytes == nullptr) {
            QORV_TRACE_ERROR("Particle2D", "effect %u: no file %s", id, stored + 1);
            return nullptr;
        }
        // If the parse fails, the slot stays null, so the next request tries the load again.
        m_pEffects[id] = readParticleEffect(bytes.get(), size_t(size));
        if (m_pEffects[id] == nullptr) {
            QORV_TRACE_ERROR("Particle2D", "effect %u: bad file %s", id, stored + 1);
            return nullptr;
        }
    }
    ParticleEffect2d* effect = m_pEffects[id];
    // Every caller re-parents the shared emitters, so the latest parent takes them from any
    // earlier holder.
    for (auto* node = effect->getFirst(); node != nullptr; node = node->getNext())
        static_cast<ParticleEmitter*>(node)->m_pParentControl = parent;
    return effect;
}
