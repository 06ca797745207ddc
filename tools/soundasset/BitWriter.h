#pragma once
// Writes values most significant bit first into a growing byte string.

#include <cstdint>
#include <vector>

namespace SoundAsset {

class BitWriter {
public:
    void Put(uint32_t value, unsigned width)
    {
        for (int i = int(width) - 1; i >= 0; --i) {
            if (mBits % 8 == 0) {
                mBytes.push_back(0);
            }
            mBytes.back() |= uint8_t(((value >> i) & 1) << (7 - mBits % 8));
            ++mBits;
        }
    }

    std::vector<uint8_t> mBytes;
    unsigned mBits = 0;
};

} // namespace SoundAsset
