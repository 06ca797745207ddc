#pragma once
// The 2-D particle effects by id (0 to 20), read from the listing
// "particles2d/particles_listing_2d.bin" and one effect file per id through
// the engine's file manager. An effect is built the first time its id is
// asked for and kept for the rest of the run; every request for the id gets
// the same object, moved under the requester's control.
//
// Files are little-endian and packed (floats at any offset), read field by
// field. Every count, length, id and type is checked against its limits and
// the file's size: a bad file gives no effect (or no names) and an error,
// and changes nothing. Main thread only.

#include <cstddef>
#include <cstdint>

namespace Ulvo {
class UlvoControl;
}

class EmitterShape;
class ParticleEffect2d;
class ParticleEffector;
class ParticleEmitter;
class ParticleFileReader;

class ParticleEffectFactory {
public:
    static constexpr unsigned kEffectCount = 21;
    static constexpr size_t kFileNameSize = 512;
    static constexpr int kMaxNameLength = 510;
    static constexpr int kMaxImageNameLength = 254;
    static constexpr int kMaxImages = 12;
    static constexpr const char* kListingPath = "particles2d/particles_listing_2d.bin";

    // Made on the first call, which reads the listing; kept to the end of
    // the run with its effects.
    static ParticleEffectFactory* getInstance();

    // An empty table (tests); it deletes its effects when it goes.
    ParticleEffectFactory() = default;
    ~ParticleEffectFactory();
    ParticleEffectFactory(const ParticleEffectFactory&) = delete;
    ParticleEffectFactory& operator=(const ParticleEffectFactory&) = delete;

    // Reads a listing through the file manager; its names replace those of
    // the same ids. A missing or bad listing changes nothing.
    void appendEffectListing(const char* path);
    // The same from the listing's bytes; false for a bad listing.
    bool readEffectListing(const uint8_t* bytes, size_t size);
    // The effect of the id with every emitter under `parent`; null (and an
    // error) for an id outside 0 to 20, an id the listing does not name, or
    // an effect file that is missing or bad.
    ParticleEffect2d* getEffectById(unsigned id, Ulvo::UlvoControl* parent);
    // A new effect from the bytes of an effect file; null for a bad file.
    ParticleEffect2d* readParticleEffect(const uint8_t* bytes, size_t size);
    // One record at the reader's cursor, which moves past it; null (and the
    // reader failed) for a bad record.
    ParticleEmitter* readParticleEmitter(ParticleFileReader& in);
    // Null for an unknown type, with the cursor past the type.
    EmitterShape* readEmitterShape(ParticleFileReader& in);
    // Null for an unknown type, with the cursor past the type and id.
    ParticleEffector* readParticleEffector(ParticleFileReader& in);

    // The file name stored for an id ("" when none, or outside 0 to 20).
    const char* getFileName(unsigned id) const;

private:
    bool readImageNames(ParticleFileReader& in, ParticleEmitter& emitter);
    bool readEffectors(ParticleFileReader& in, ParticleEmitter& emitter);

    ParticleEffect2d* m_pEffects[kEffectCount] = {};
    char m_szFileNames[kEffectCount][kFileNameSize] = {};
};
