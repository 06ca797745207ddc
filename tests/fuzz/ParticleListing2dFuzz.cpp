// Reads the input as a 2-D particle effect listing and asks for every id.
#include "boardart/particle2d/ParticleEffectFactory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ParticleEffectFactory factory;
    factory.readEffectListing(data, size);
    size_t total = 0;
    for (unsigned id = 0; id <= ParticleEffectFactory::kEffectCount; ++id)
        total += std::strlen(factory.getFileName(id));
    [[maybe_unused]] static volatile size_t sink;
    sink = total;
    return 0;
}
