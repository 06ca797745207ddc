// Reads the input as a particle effect file and walks its key lists.
#include "engine/txparticle/TXParticleEffect.h"

#include <cstddef>
#include <cstdint>

// Builds a fresh effect for each input, so nothing loaded from one input carries into the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarnex::TXParticleEffect effect;
    if (!effect.load(data, size))
        return 0;
    float sum = 0.0f;
    for (const tarnex::TXParticleEmitter& e : effect.emitters) {
        // Samples ages -2, 5, 12 and so on up to 68, eleven in all, so a negative age reaches
        // keyValue too.
        for (int age = -2; age < 70; age += 7) {
            float colour[3], alpha, scale;
            // The colour keys give three floats per sample; alpha and size give one each.
            tarnex::TXParticleEmitter::keyValue(e.colorKeys, age, 3, colour);
            tarnex::TXParticleEmitter::keyValue(e.alphaKeys, age, 1, &alpha);
            tarnex::TXParticleEmitter::keyValue(e.sizeKeys, age, 1, &scale);
            sum += colour[0] + alpha + scale;
        }
    }
    // Storing the sum in a volatile static keeps the keyValue calls from being optimised away.
    [[maybe_unused]] static volatile float sink;
    sink = sum;
    return 0;
}
