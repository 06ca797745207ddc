#pragma once
// What the output hardware supports: determined once, on first use, from
// the platform's audio sink (its hardware sample rate, 44100 Hz when the
// query fails), and cleared when an output is released so that the next
// system asks again.

namespace Qorv::Audio::Core {

struct OutputCapabilities {
    static constexpr int kMaxRates = 4;
    static constexpr int kMaxModes = 7;

    bool mbDetermined = false;
    int mRateCount = 0;
    float mRates[kMaxRates] = {};
    bool mbResampling = false;
    int mModeCount = 0;
    int mModes[kMaxModes] = {};

    // The table, determined if not done yet.
    static OutputCapabilities& Get();
    static void Clear();
};

} // namespace Qorv::Audio::Core
