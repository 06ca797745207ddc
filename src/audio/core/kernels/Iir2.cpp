/*
 * Runs the biquad recursion over a block and carries two past inputs and two past outputs across
 * calls.
 */
#include "audio/core/kernels/Iir2.h"

namespace Qorv::Audio::Core {

namespace {

constexpr float kAntiDenormal = 1e-18f;

} // namespace

void Iir2::Filter(float* out, const float* in, const FilterCoefficients* c, unsigned count)
{
    if (count == 0) {
        return;
    }
    // The state is worked in locals and written back at the end, so the next call continues the
    // filter seamlessly.
    float sx1 = x1, sx2 = x2, sy1 = y1, sy2 = y2;
    // Counts divisible by eight take the blocked loop; the other loop sums the feed-forward terms
    // in a different order, which can change the last bits.
    if (count % 8 == 0) {
        // Blocks of eight with the state in registers.
        for (unsigned i = 0; i < count; i += 8) {
            for (unsigned k = 0; k < 8; ++k) {
                // Each input is read before its output is written, so out may equal in.
                float x = in[i + k];
                float y = c->b0 * x + c->b1 * sx1 + c->b2 * sx2 + kAntiDenormal - c->a1 * sy1
                    - c->a2 * sy2;
                sx2 = sx1;
                sx1 = x;
                sy2 = sy1;
                sy1 = y;
                out[i + k] = y;
            }
        }
    } else {
        for (unsigned i = 0; i < count; ++i) {
            float x = in[i];
            float y = c->b2 * sx2 + (c->b0 * x + c->b1 * sx1) + kAntiDenormal - c->a1 * sy1
                - c->a2 * sy2;
            sx2 = sx1;
            sx1 = x;
            sy2 = sy1;
            sy1 = y;
            out[i] = y;
        }
    }
    x1 = sx1;
    x2 = sx2;
    y1 = sy1;
    y2 = sy2;
}

} // namespace Qorv::Audio::Core
