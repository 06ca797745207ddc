#pragma once
// Second-order IIR (biquad) filter, direct form I, on float samples.

namespace Qorv::Audio::Core {

class Iir2 {
public:
    // Already divided by a0.
    struct FilterCoefficients {
        float a1, a2, b0, b1, b2;
    };

    // Filters `count` samples (out may be in); updates the state. A
    // constant 1e-18 joins every output to keep the recursion out of
    // denormals.
    void Filter(
        float* out, const float* in, const FilterCoefficients* coefficients, unsigned count);
    void Clear() { x1 = x2 = y1 = y2 = 0.0f; }

    float x1 = 0.0f; // last input
    float x2 = 0.0f;
    float y1 = 0.0f; // last output
    float y2 = 0.0f;
};

} // namespace Qorv::Audio::Core
