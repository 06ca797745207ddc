/*
 * Parses a version 2 sub-block head into the Mp3CmnBlock fields, and reads any byte past available
 * as zero.
 */
#include "audio/core/decoders/layer3/Mp3CmnBlock.h"

namespace Qorv::Audio::Core {

unsigned Mp3CmnBlock::Read(const void* data, int32_t available)
{
    const auto* p = static_cast<const uint8_t*>(data);
    auto byte = [&](int32_t i) -> uint32_t { return i < available ? p[i] : 0; };
    uint32_t head = byte(0) << 8 | byte(1);
    *this = {};
    mLength = uint16_t(head & 0xFFF);
    mHasExtension = uint8_t(head >> 15);
    mTwoChannels = uint8_t((head >> 14) & 1);
    if (mHasExtension) {
        uint32_t e = byte(2) << 24 | byte(3) << 16 | byte(4) << 8 | byte(5);
        mMode = uint8_t(e >> 30);
        mPosition = uint16_t((e >> 20) & 0x3FF);
        mCount = uint16_t((e >> 10) & 0x3FF);
        mGranuleBytes = uint16_t(e & 0x3FF);
    } else {
        // Without an extension, the granule fills the sub-block after its two-byte head. Example:
        // a length of 261 gives 259, and lengths up to 2 give 0.
        mGranuleBytes = uint16_t(mLength > 2 ? mLength - 2 : 0);
    }
    return mLength;
}

} // namespace Qorv::Audio::Core
