/*
 * Nine unframed kinds come from one template. kWidth gives bytes per sample, Convert turns one
 * interleaved sample into a float, and DecodeEvent walks a record's interleaved frames into planar
 * output, padding past the record's bytes with zeros. The macro instantiates each format and its
 * function-local static descriptor. That descriptor has frame size 0, so DecodeUnframed asks for
 * no more than is left of the record.
 */
#include "audio/core/decoders/PcmDecoders.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/decoders/DecoderKinds.h"

#include <cstring>

namespace Qorv::Audio::Core {

namespace {

// Both float formats fall through to the width of 4.
template <PcmFormat F>
constexpr unsigned kWidth = F == PcmFormat::kPcm16Big || F == PcmFormat::kPcm16Little ? 2
    : F == PcmFormat::kPcm24Big || F == PcmFormat::kPcm24Little                       ? 3
    : F == PcmFormat::kPcm8Signed || F == PcmFormat::kPcm8Unsigned                    ? 1
                                                                                      : 4;

// The bits are copied rather than cast, so the word is reinterpreted without aliasing.
float Bits(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, 4);
    return value;
}

template <PcmFormat F> float Convert(const uint8_t* p)
{
    switch (F) {
    case PcmFormat::kPcm16Big:
        // Bytes 0x80 0x00 give -32768, so -1.0.
        return float(int16_t(uint16_t(p[0] << 8 | p[1]))) * (1.0f / 32768.0f);
    case PcmFormat::kPcm16Little:
        return float(int16_t(uint16_t(p[1] << 8 | p[0]))) * (1.0f / 32767.0f);
    case PcmFormat::kPcm24Big:
        // The 24 bits go to the top of a 32-bit word so the sign comes from the top byte; bytes
        // 0x80 0x00 0x00 give -1.0.
        return float(int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8))
            * (1.0f / 2147483648.0f);
    case PcmFormat::kPcm24Little:
        return float(int32_t(uint32_t(p[2]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 8))
            * (1.0f / 2147483648.0f);
    case PcmFormat::kPcm8Signed:
        return float(int8_t(p[0])) * (1.0f / 128.0f);
    case PcmFormat::kPcm8Unsigned:
        // 128 maps to 0, 0 to -1.0 and 255 to 127/128.
        return float(int(p[0]) - 128) * (1.0f / 128.0f);
    case PcmFormat::kFloat32Big:
        return Bits(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    case PcmFormat::kFloat32Little:
        return Bits(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    case PcmFormat::kFloatNative: {
        float value;
        std::memcpy(&value, p, 4);
        return value;
    }
    }
    return 0.0f;
}

template <PcmFormat F> DecoderDesc MakeDesc(uint32_t id)
{
    // No release event and frame size 0, so the factory makes these unframed.
    return DecoderDesc {&PcmDecoder<F>::GetSize, &PcmDecoder<F>::CreateInstanceEvent, nullptr,
        &PcmDecoder<F>::DecodeEvent, nullptr, id, 0, 0};
}

} // namespace

template <PcmFormat F> unsigned PcmDecoder<F>::GetSize(unsigned, unsigned* alignment)
{
    *alignment = 16;
    // There is no per-channel state, so the channel count is ignored.
    return sizeof(PcmDecoder<F>);
}

template <PcmFormat F> int PcmDecoder<F>::CreateInstanceEvent(Decoder* memory)
{
    // Nothing is allocated, so creation always succeeds.
    Decoder::Construct<PcmDecoder<F>>(memory);
    return 1;
}

template <PcmFormat F>
int PcmDecoder<F>::DecodeEvent(Decoder* decoder, SampleBuffer* out, int count)
{
    auto* self = static_cast<PcmDecoder<F>*>(decoder);
    DecoderInput& input = self->mInput;
    unsigned channels = self->mChannels;
    // For example, stereo 24-bit gives 6 bytes per frame.
    unsigned frameBytes = channels * kWidth<F>;
    if (input.mRemaining < 1) {
        const DecoderInputBlock* block = DecoderInput::TakeNextBlock(decoder);
        input.Begin(block);
        // Every member skips the record's start samples, so that output
        // position and data stay together.
        int64_t skip = int64_t(block->mStartSample > 0 ? block->mStartSample : 0) * frameBytes;
        // Stereo 16-bit with mStartSample 100 skips 400 bytes, but never more than the record
        // holds.
        skip = skip < input.mBytesLeft ? skip : input.mBytesLeft;
        input.mAddress += uintptr_t(skip);
        input.mBytesLeft -= int32_t(skip);
        // mRemaining counts the samples still to produce after the skip.
        input.mRemaining = block->mEndSample - (block->mStartSample > 0 ? block->mStartSample : 0);
    }
    const uint8_t* data = input.Pin();
    // A record that claims more samples than its bytes hold gives silence past them.
    int whole = int(input.mBytesLeft / int32_t(frameBytes));
    // With 1000 bytes left in stereo 16-bit, whole is 250, so a request for 256 reads 250 and
    // zeroes 6.
    int readable = count < whole ? count : whole;
    for (unsigned c = 0; c < channels; ++c) {
        float* row = out->Channel(c);
        for (int i = 0; i < readable; ++i) {
            // Sample i of channel c sits at frame i, slot c of the interleaved data.
            row[i] = Convert<F>(data + (size_t(i) * channels + c) * kWidth<F>);
        }
        std::memset(row + readable, 0, size_t(count - readable) * sizeof(float));
    }
    input.Unpin();
    // The address moves only by frames actually read, but mRemaining drops by the full count,
    // since silence counts as output.
    input.mAddress += uintptr_t(readable) * frameBytes;
    input.mBytesLeft -= readable * int32_t(frameBytes);
    input.mRemaining -= count;
    return count;
}

// Each use explicitly instantiates the template and defines a descriptor function whose static is
// built on the first call.
#define QORV_PCM_KIND(Function, Format, Id)                                                        \
    template class PcmDecoder<PcmFormat::Format>;                                                  \
    DecoderDesc* Function()                                                                        \
    {                                                                                              \
        static DecoderDesc desc = MakeDesc<PcmFormat::Format>(FourCc(Id));                         \
        return &desc;                                                                              \
    }

QORV_PCM_KIND(Pcm16BigDesc, kPcm16Big, "P6B0")
QORV_PCM_KIND(Pcm16LittleDesc, kPcm16Little, "P6L0")
QORV_PCM_KIND(Pcm24BigDesc, kPcm24Big, "P2B0")
QORV_PCM_KIND(Pcm24LittleDesc, kPcm24Little, "P2L0")
QORV_PCM_KIND(Pcm8SignedDesc, kPcm8Signed, "P8S0")
QORV_PCM_KIND(Pcm8UnsignedDesc, kPcm8Unsigned, "P8U0")
QORV_PCM_KIND(Float32BigDesc, kFloat32Big, "F3B0")
QORV_PCM_KIND(Float32LittleDesc, kFloat32Little, "F3L0")
QORV_PCM_KIND(PcmFloatNativeDesc, kFloatNative, "PFN0")

#undef QORV_PCM_KIND

} // namespace Qorv::Audio::Core
