// The in-house layer-3 block decoders on damaged blocks: the first bytes pick
// the kind, the channel count (1 to 6), a start offset and whether the record
// continues a stream; the next 256 bytes serve as seek data and the rest as
// the record's blocks. Nothing may be read outside the record.
#include "FuzzAudio.h"
#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

using FuzzAudio::TheSystem;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    DecoderDesc* kinds[]
        = {QorvLayer31DecDesc(), QorvLayer32PcmDecDesc(), QorvLayer32SpikeDecDesc()};
    DecoderDesc* desc = kinds[data[0] % 3];
    unsigned channels = 1 + (data[0] >> 2) % 6;
    int start = (data[1] & 0x80) ? int(data[2]) * 16 : 0; // at most 4080: 8 seek entries
    bool continues = data[3] & 1;
    size_t at = 4;
    std::vector<uint8_t> seek(256, 0);
    for (size_t i = 0; i < seek.size() && at < size; ++i) {
        seek[i] = data[at++];
    }
    std::vector<uint8_t> coded(data + at, data + size);
    Decoder* decoder = DecoderRegistry::DecoderFactory(desc, channels, 4, TheSystem());
    if (!decoder) {
        std::abort();
    }
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(coded.data()),
        reinterpret_cast<uintptr_t>(seek.data()), start, start + 6 * 576, int32_t(coded.size()),
        uint8_t(continues ? 1 : 0), 0};
    decoder->CommitBlock();
    FuzzAudio::PullFinite(decoder, channels, 1024, 16);
    DestroyDecoder(decoder);
    return 0;
}
