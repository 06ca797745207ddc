#pragma once
// One 32-bit word of a compiled glyph-effect program: an opcode, an integer
// argument (unsigned values as their bit pattern, signed ones in two's
// complement) or a single-precision float argument.

#include <cstdint>

namespace Qorv::Text {

union EffectsInstructionWord {
    uint32_t mUint;
    int32_t mInt;
    float mFloat;
};

static_assert(sizeof(EffectsInstructionWord) == 4);

} // namespace Qorv::Text
