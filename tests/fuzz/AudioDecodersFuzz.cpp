// Hands the input to every decoder kind as one block record (a first byte
// picks the channel count and the claimed sample counts) and pulls its
// samples, so that coded data that lies about its length is decoded
// without reading past the record.
#include "FuzzAudio.h"
#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

using FuzzAudio::TheSystem;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    unsigned channels = 1 + data[0] % 3;
    int end = 1 + (int(data[1]) << 4);
    int start = data[2] % 200;
    std::vector<uint8_t> coded(data + 3, data + size);
    std::vector<float> rows(size_t(channels) * 4096);
    for (DecoderDesc* desc : AllDecoderKinds()) {
        Decoder* decoder = DecoderRegistry::DecoderFactory(desc, channels, 4, TheSystem());
        if (!decoder) {
            std::abort();
        }
        DecoderInputBlock* block = decoder->NextFreeBlock();
        *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(coded.data()), 0,
            start < end ? start : 0, end, int32_t(coded.size()), uint8_t(data[0] & 0x80 ? 1 : 0),
            0};
        decoder->CommitBlock();
        SampleBuffer out {TheSystem(), rows.data(), 0, 4096, uint8_t(channels)};
        for (int guard = 0; guard < 64; ++guard) {
            if (DecoderBaseModule::DecodeImpl(decoder, &out, 256) == 0) {
                break;
            }
        }
        DestroyDecoder(decoder);
    }
    return 0;
}
