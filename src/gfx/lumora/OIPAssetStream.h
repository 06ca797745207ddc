#pragma once
// Little-endian value reader over a borrowed stream, as the sprite loader
// reads its files. Construction rewinds the stream; destruction closes it
// (without releasing it).

#include "files/io/IStream.h"

#include <cstdint>

namespace Lumora {

class OIPAssetStream {
public:
    // `stream` must not be null.
    explicit OIPAssetStream(Qorv::IO::IStream* stream);
    virtual ~OIPAssetStream();
    OIPAssetStream(const OIPAssetStream&) = delete;
    OIPAssetStream& operator=(const OIPAssetStream&) = delete;

    // The stream's Read result.
    uint32_t read(void* buffer, unsigned int count);
    // -1 when the byte cannot be read.
    int8_t readInt8();
    // -1 when both bytes cannot be read.
    int16_t readInt16();
    // 255 when both bytes cannot be read.
    uint16_t readUInt16();

private:
    Qorv::IO::IStream* m_stream;
};

} // namespace Lumora
