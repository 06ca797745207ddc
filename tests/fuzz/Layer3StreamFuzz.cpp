// The layer III stream decoder on damaged frames. The first byte picks the
// form: random bytes after a valid header (the rest of the input as they
// are), or random frames (each a valid header that the input picks, and as
// many input bytes as its frame holds). A frame that cannot be decoded must
// come out as silence, never as a read outside its record.
#include "FuzzAudio.h"
#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/decoders/DecoderRegistry.h"
#include "audio/core/decoders/layer3/Layer3HeaderDecBase.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Qorv::Audio::Core;

using FuzzAudio::TheSystem;

// Stereo, joint stereo with intensity and mid/side, mono, the lower rates,
// MPEG-2.5 with a CRC word.
const uint32_t kHeaders[] = {
    0xFFFB9000, 0xFFFB9070, 0xFFFB90C0, 0xFFF39070, 0xFFE318C0, 0xFFE29070, 0xFFFA5800, 0xFFF3E040};

void PutWord(std::vector<uint8_t>& out, uint32_t w)
{
    for (int s = 24; s >= 0; s -= 8) {
        out.push_back(uint8_t(w >> s));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    const size_t headers = sizeof(kHeaders) / sizeof(kHeaders[0]);
    std::vector<uint8_t> stream;
    uint32_t first = kHeaders[data[1] % headers];
    if (data[0] & 1) {
        size_t at = 2;
        while (at < size && stream.size() < 8000) {
            uint32_t word = kHeaders[data[at++] % headers];
            Layer3Header h;
            Layer3HeaderDecBase::ProcessHeader(word, &h);
            PutWord(stream, word);
            for (unsigned i = 0; i < h.mFrameLength; ++i) {
                stream.push_back(at < size ? data[at++] : 0);
            }
        }
    } else {
        PutWord(stream, first);
        stream.insert(stream.end(), data + 2, data + size);
    }
    Layer3Header h;
    Layer3HeaderDecBase::ProcessHeader(first, &h);
    unsigned channels = data[0] & 2 ? 3 - h.mChannels : h.mChannels; // now and then the wrong count
    Decoder* decoder = DecoderRegistry::DecoderFactory(Layer3DecDesc(), channels, 4, TheSystem());
    if (!decoder) {
        std::abort();
    }
    DecoderInputBlock* block = decoder->NextFreeBlock();
    *block = {nullptr, nullptr, reinterpret_cast<uintptr_t>(stream.data()), 0, 0, 8 * 1152,
        int32_t(stream.size()), 0, 0};
    decoder->CommitBlock();
    FuzzAudio::PullFinite(decoder, channels, 1152, 16);
    DestroyDecoder(decoder);
    return 0;
}
