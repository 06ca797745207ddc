/*
 * Decodes Speex streams through the Speex library, one 640-sample frame of every channel per call.
 * Create allocates a decoder state per channel and one shared bit reader from the system; Release
 * destroys and frees them. When a new record does not continue the previous one, every channel's
 * state is reset and the first kStartUpDrop samples of that frame are dropped. DecodeChannel reads
 * one length-prefixed unit per channel in order, moving the shared input on.
 */
#include "audio/core/decoders/QorvSpeexDec.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/System.h"
#include "audio/core/decoders/DecoderKinds.h"
#include "audio/core/kernels/FoldDownMapper.h"

#include <speex/speex.h>

#include <cstring>

namespace Qorv::Audio::Core {

namespace {

constexpr int kSamplingRateControl = 24; // SPEEX_SET_SAMPLING_RATE

} // namespace

unsigned QorvSpeexDec::GetSize(unsigned channels, unsigned* alignment)
{
    *alignment = 16;
    // Room for one pointer per channel is added to the type's size.
    return sizeof(QorvSpeexDec) + channels * sizeof(void*);
}

int QorvSpeexDec::CreateInstanceEvent(Decoder* memory)
{
    auto* self = Decoder::Construct<QorvSpeexDec>(memory);
    System* system = self->mpSystem;
    unsigned channels = self->mChannels;
    self->mppStates = static_cast<void**>(system->Alloc(
        "Qorv::Audio::Core::QorvSpeexDec external buffer", channels * sizeof(void*), 16));
    auto* bits = static_cast<SpeexBits*>(
        system->Alloc("Qorv::Audio::Core::QorvSpeexDec bits", sizeof(SpeexBits), 16));
    // Both allocations are checked together; whichever succeeded is freed and 0 is answered.
    if (!self->mppStates || !bits) {
        system->Free(self->mppStates);
        system->Free(bits);
        self->mppStates = nullptr;
        return 0;
    }
    speex_bits_init(bits);
    self->mpBits = bits;
    // The states are zeroed first so a failed init leaves nulls, which ReleaseEvent skips.
    std::memset(self->mppStates, 0, channels * sizeof(void*));
    for (unsigned c = 0; c < channels; ++c) {
        self->mppStates[c] = speex_decoder_init(&speex_uwb_mode);
        if (!self->mppStates[c]) {
            // Answering 0 makes the factory call DestroyDecoder, whose release event destroys the
            // states made so far.
            return 0;
        }
        int rate = 32000;
        speex_decoder_ctl(self->mppStates[c], kSamplingRateControl, &rate);
    }
    return 1;
}

void QorvSpeexDec::ReleaseEvent(Decoder* decoder)
{
    auto* self = static_cast<QorvSpeexDec*>(decoder);
    System* system = self->mpSystem;
    if (self->mppStates) {
        for (unsigned c = 0; c < self->mChannels; ++c) {
            if (self->mppStates[c]) {
                speex_decoder_destroy(self->mppStates[c]);
            }
        }
        system->Free(self->mppStates);
        self->mppStates = nullptr;
    }
    if (self->mpBits) {
        speex_bits_destroy(static_cast<SpeexBits*>(self->mpBits));
        system->Free(self->mpBits);
        self->mpBits = nullptr;
    }
}

void QorvSpeexDec::DecodeChannel(unsigned channel, const uint8_t*& data, float* out)
{
    void* state = mppStates[channel];
    // A reset applies to every channel of the first frame after a fresh record.
    if (mbReset) {
        speex_decoder_ctl(state, SPEEX_RESET_STATE, nullptr);
    }
    auto* bits = static_cast<SpeexBits*>(mpBits);
    // With no bytes left there is no length byte, and an empty read follows.
    int length = mInput.mBytesLeft > 0 ? data[0] : 0;
    // A unit longer than what is left of the record is cut to it.
    int available = mInput.mBytesLeft - 1;
    // For example, with 50 bytes left and a length byte of 80, 49 bytes are read and 50 consumed.
    length = length < available ? length : (available > 0 ? available : 0);
    speex_bits_read_from(
        bits, reinterpret_cast<const char*>(mInput.mBytesLeft > 0 ? data + 1 : data), length);
    int consumed = mInput.mBytesLeft > 0 ? length + 1 : 0;
    data += consumed;
    mInput.mAddress += uintptr_t(consumed);
    mInput.mBytesLeft -= consumed;
    // A decode error yields a silent frame.
    if (speex_decode(state, bits, out) != 0) {
        std::memset(out, 0, kFrameSamples * sizeof(float));
    }
    // The library's output is in the 16-bit sample range; this brings it to about -1..1.
    ScaleSamples(out, 1.0f / 32768.0f, int(kFrameSamples));
}

int QorvSpeexDec::DecodeEvent(Decoder* decoder, SampleBuffer* out, int)
{
    auto* self = static_cast<QorvSpeexDec*>(decoder);
    DecoderInput& input = self->mInput;
    if (input.mRemaining < 1) {
        const DecoderInputBlock* block = DecoderInput::TakeNextBlock(decoder);
        // mContinue 0 starts a fresh stream.
        if (!block->mContinue) {
            self->mStartUpDrop = kStartUpDrop;
            self->mbReset = true;
        }
        input.Begin(block);
    }
    const uint8_t* data = input.Pin();
    for (unsigned c = 0; c < self->mChannels; ++c) {
        float* row = out->Channel(c);
        self->DecodeChannel(c, data, row);
        if (self->mStartUpDrop > 0) {
            // The first mStartUpDrop samples are dropped by moving the rest down; only 640 - drop
            // are reported.
            std::memmove(row, row + self->mStartUpDrop,
                (kFrameSamples - unsigned(self->mStartUpDrop)) * sizeof(float));
        }
    }
    input.Unpin();
    int result = int(kFrameSamples) - self->mStartUpDrop;
    // The first frame gives 640 - 509 = 131 samples, clipped to what the record still has.
    result = result < input.mRemaining ? result : input.mRemaining;
    input.mRemaining -= result;
    // Drop and reset apply only to the first frame after a fresh record.
    self->mStartUpDrop = 0;
    self->mbReset = false;
    return result;
}

DecoderDesc* QorvSpeexDecDesc()
{
    // Frame size 640 makes this kind framed, with a 640-sample staging stride; count is ignored
    // because each call decodes a whole frame.
    static DecoderDesc desc {&QorvSpeexDec::GetSize, &QorvSpeexDec::CreateInstanceEvent,
        &QorvSpeexDec::ReleaseEvent, &QorvSpeexDec::DecodeEvent, nullptr, FourCc("Qsp0"), 640, 0};
    return &desc;
}

} // namespace Qorv::Audio::Core
