#pragma once
// The decoder kinds known to a system. Every registration goes to the head
// of the list, and look-ups take the first match from the head.

#include "audio/core/decoders/Decoder.h"

namespace Qorv::Audio::Core {

class DecoderRegistry {
public:
    explicit DecoderRegistry(System* system)
        : mpSystem(system)
    {
    }

    // Registers the kind unless one with its id is there (answers that one).
    DecoderDesc* RegisterDecoder(DecoderDesc* desc);
    // The fifteen kinds of the engine, in their registration order.
    void RegisterAllDecoders();
    DecoderDesc* FindDecoder(uint32_t id) const;
    // One instance for `channels` with a ring of `ringSize` records; null on
    // failure (reported to the fault monitor).
    static Decoder* DecoderFactory(
        DecoderDesc* desc, unsigned channels, unsigned ringSize, System* system);

    static DecoderDesc* GetXas1Desc();

    DecoderDesc* mpHead = nullptr;
    DecoderDesc* mpTail = nullptr;
    uint32_t mCount = 0;
    System* mpSystem;
};

} // namespace Qorv::Audio::Core
