#pragma once
// The particle effects a folder's "particle_listing.bin" offers, and the
// effects the loaded token packs ask for.

#include <cstdint>
#include <string>
#include <vector>

struct Particle_Listing;

// One listed effect: its id, its name (its data is "<name>.dat" in the
// listing's folder) and the listing that holds it.
struct ParticleEffectEntry {
    uint32_t id = 0;
    std::string name;
    const Particle_Listing* listing = nullptr;
};

struct Particle_Listing {
    std::string folder; // as given to the content manager, without the file name
    uint16_t count = 0;
    std::vector<ParticleEffectEntry> entries;
};

// An effect id wanted by a loaded token pack.
struct ActiveParticle {
    uint32_t id = 0;
};
