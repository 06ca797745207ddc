/*
 * Implements the events shared by the QL31, L32P and L32S block decoders. CreateInstance makes one
 * core per channel pair. DecodeEvent takes a new input block once the previous one's sample range
 * is used up, and resets cores, delay and skip when the block does not continue the stream. A
 * start offset first skips whole blocks through SkipBlocks. Then every core runs DecodeGranule on
 * its sub-block until a block yields samples. DecodeGranule decodes through the core, overlays raw
 * 16-bit sections, and trims mDelay and mStartSkip by shifting the rows left; both count down
 * across blocks.
 */
#include "audio/core/decoders/layer3/QorvLayer3DecBase.h"

#include "audio/core/AudioTypes.h"
#include "audio/core/System.h"
#include "audio/core/decoders/layer3/Mp3CmnBlock.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

namespace {

const uint32_t kQL31 = FourCc("QL31");
const uint32_t kL32P = FourCc("L32P");

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

} // namespace

unsigned QorvLayer3DecBase::GetSize(unsigned, unsigned* alignment)
{
    *alignment = 4;
    return sizeof(QorvLayer3DecBase);
}

int QorvLayer3DecBase::CreateInstance(Decoder* decoder, uint32_t kind)
{
    auto* self = static_cast<QorvLayer3DecBase*>(decoder);
    self->mKind = kind;
    unsigned channels = self->mChannels;
    // One core per pair of channels, rounded up: 5 channels give 3 cores covering channels 0-1,
    // 2-3 and 4.
    unsigned cores = (channels + 1) / 2;
    System* system = self->mpSystem;
    void* memory
        = system->Alloc("Qorv::Audio::Core::QorvLayer3Cores", cores * sizeof(QorvLayer3Core), 16);
    if (!memory) {
        return 0;
    }
    self->mpCores = static_cast<QorvLayer3Core*>(memory);
    for (unsigned i = 0; i < cores; ++i) {
        new (&self->mpCores[i]) QorvLayer3Core();
        // Counts only constructed cores, so ReleaseEvent destroys exactly those.
        self->mCoreCount = uint8_t(i + 1);
    }
    self->mDelay = kStartUpDelay;
    self->mStartSkip = 0;
    bool ok = true;
    for (unsigned i = 0; i < cores; ++i) {
        // Core i takes two channels when channel 2i+1 exists; with 5 channels core 2 gets one.
        unsigned coreChannels = 2 * i + 1 < channels ? 2 : 1;
        // `ok` sits last, so every core's Init still runs after a failure; any failure makes the
        // result 0.
        ok = self->mpCores[i].Init(system, coreChannels) && ok;
    }
    return ok ? 1 : 0;
}

void QorvLayer3DecBase::ReleaseEvent(Decoder* decoder)
{
    auto* self = static_cast<QorvLayer3DecBase*>(decoder);
    // Nothing to release when the core array was never allocated.
    if (!self->mpCores) {
        return;
    }
    for (unsigned i = 0; i < self->mCoreCount; ++i) {
        self->mpCores[i].~QorvLayer3Core();
    }
    self->mpSystem->Free(self->mpCores);
    self->mpCores = nullptr;
    self->mCoreCount = 0;
}

void QorvLayer3DecBase::WriteSection(const uint8_t* samples, int32_t available, unsigned count,
    unsigned at, bool interleaved, float** rows, unsigned channels)
{
    // A section that would pass the granule or the data is cut to them.
    if (at >= kGranule) {
        return;
    }
    unsigned fit = kGranule - at;
    // Whole frames of 2-byte samples in the data: 10 bytes of 2 channels give 5, and a
    // non-positive `available` gives 0.
    unsigned inData = available > 0 ? unsigned(available) / (2 * channels) : 0;
    unsigned n = count < fit ? count : fit;
    n = n < inData ? n : inData;
    for (unsigned c = 0; c < channels; ++c) {
        for (unsigned i = 0; i < n; ++i) {
            // Interleaved sections are frame-major; planar ones hold `count` samples per channel,
            // so the stride uses count even when n is cut shorter.
            const uint8_t* s
                = interleaved ? samples + 2 * (i * channels + c) : samples + 2 * (c * count + i);
            // Big-endian signed 16-bit scaled by 1/32768, so 0x8000 maps to -1.0.
            int16_t v = int16_t(uint16_t(s[0] << 8 | s[1]));
            rows[c][at + i] = float(v) * (1.0f / 32768.0f);
        }
    }
}

int QorvLayer3DecBase::DecodeGranule(const uint8_t* data, int32_t available, float** rows,
    QorvLayer3Core* core, int* produced, int* dropped, int* skipped, unsigned channels)
{
    bool version1 = mKind == kQL31;
    Mp3CmnBlock head;
    int32_t length = 0;
    const uint8_t* granule = data;
    int32_t granuleBytes = 0;
    bool hasGranule = true;
    uint8_t marker = 0;
    // QL31 has a one-byte marker and lets the granule run to the end of the data; the core reports
    // how much it used.
    if (version1) {
        marker = available > 0 ? data[0] : 0;
        granule = data + 1;
        granuleBytes = available - 1;
    } else {
        length = int32_t(head.Read(data, available));
        granule = data + head.GranuleOffset();
        granuleBytes = head.mGranuleBytes;
        // An extended header with zero granule bytes carries no coded granule; its rows are zeroed
        // instead and any section is still written.
        hasGranule = !head.mHasExtension || head.mGranuleBytes != 0;
    }
    int32_t room = available - int32_t(granule - data);
    room = room > 0 ? room : 0;
    // Granule bytes are clamped to what remains after the granule's offset and never go negative.
    granuleBytes = granuleBytes < room ? granuleBytes : room;
    if (hasGranule) {
        // After a non-continuing block each core is reset before its first granule; DecodeEvent
        // visits cores in order, so the count reaches zero after one pass.
        if (mCoresToReset > 0) {
            core->Reset();
            mCoresToReset--;
        }
        core->Decode(granule, uint32_t(granuleBytes > 0 ? granuleBytes : 0), rows);
    } else {
        for (unsigned c = 0; c < channels; ++c) {
            std::memset(rows[c], 0, kGranule * sizeof(float));
        }
    }
    int count = 0;
    int position = 0;
    int offset = 0;
    *dropped = 0;
    *skipped = 0;
    if (version1) {
        // The QL31 sub-block length is the marker byte plus the bytes the core consumed.
        int32_t at = 1 + int32_t(core->mBytesUsed);
        length = at;
        // With marker 0xEE an 8-byte section header follows the coded bytes: count and position,
        // each big-endian with the top bit cleared; bytes past `available` read as zero.
        if (marker == 0xEE) {
            uint8_t section[8] = {};
            for (int32_t i = 0; i < 8; ++i) {
                section[i] = at + i < available ? data[at + i] : 0;
            }
            count = int(Big32(section) & 0x7FFFFFFF);
            position = int(Big32(section + 4) & 0x7FFFFFFF);
            // The length grows by the header plus 2 bytes per sample per channel, capped at
            // `available`; 2 channels of 100 samples add 408. The 64-bit sum keeps large counts
            // from overflowing.
            int64_t bytes = 8 + int64_t(channels) * count * 2;
            length = int32_t(at + (bytes < available ? bytes : available));
        }
        *produced = int(kGranule);
        // Up to one granule of the remaining start-up delay is dropped from the front: 1105 drops
        // 576, producing 0, then 529, producing 47.
        if (mDelay >= 1) {
            *dropped = mDelay < int(kGranule) ? mDelay : int(kGranule);
            offset = *dropped;
            *produced -= *dropped;
        }
    } else {
        count = head.mCount;
        position = head.mPosition;
        switch (head.mMode) {
        // Mode 0 discards samples before `position`; without a granule it produces `count`. Modes
        // 1 and 2 produce a full granule, or count and 2*count without one.
        case 0:
            *produced = hasGranule ? int(kGranule) - position : count;
            offset = position;
            break;
        case 1:
            *produced = hasGranule ? int(kGranule) : count;
            break;
        case 2:
            *produced = hasGranule ? int(kGranule) : 2 * count;
            break;
        default:
            *produced = int(kGranule);
            break;
        }
    }
    // Nothing outside the granule's 576 samples is produced.
    offset = offset < int(kGranule) ? offset : int(kGranule);
    *produced = *produced < int(kGranule) - offset ? *produced : int(kGranule) - offset;
    *produced = *produced > 0 ? *produced : 0;
    // The start skip is taken from what remains after the delay, moving the start further on.
    if (mStartSkip >= 1) {
        *skipped = mStartSkip < *produced ? mStartSkip : *produced;
        offset += *skipped;
        *produced -= *skipped;
    }
    // The section lands at dropped+position, in granule coordinates before the shift; QL31
    // sections are planar.
    if (version1 && marker == 0xEE) {
        int32_t at = 1 + int32_t(core->mBytesUsed) + 8;
        WriteSection(data + (at < available ? at : available), available - at, unsigned(count),
            unsigned(*dropped + position), false, rows, channels);
    } else if (!version1 && count >= 1) {
        // For the other kinds the section follows the granule bytes and is interleaved.
        int32_t at = int32_t(head.GranuleOffset()) + head.mGranuleBytes;
        WriteSection(data + (at < available ? at : available), available - at, unsigned(count),
            unsigned(position), true, rows, channels);
    }
    // memmove because the kept samples overlap the row start they move to.
    if (offset >= 1 && *produced > 0) {
        for (unsigned c = 0; c < channels; ++c) {
            std::memmove(rows[c], rows[c] + offset, size_t(*produced) * sizeof(float));
        }
    }
    // Mode 2 silences the rows up to `position`, measured from the shifted start.
    if (!version1 && head.mMode == 2 && position - offset > 0) {
        int n = position - offset < int(kGranule) ? position - offset : int(kGranule);
        for (unsigned c = 0; c < channels; ++c) {
            std::memset(rows[c], 0, size_t(n) * sizeof(float));
        }
    }
    return length;
}

const uint8_t* QorvLayer3DecBase::SeekData(const DecoderInputBlock* block) const
{
    // Zero means no seek data. With a handle the value is an offset into the handle's buffer;
    // otherwise it is the address itself.
    if (block->mSeekData == 0) {
        return nullptr;
    }
    if (block->mpSeekHandle) {
        return block->mpSeekHandle->mpBuffer ? block->mpSeekHandle->mpBuffer + block->mSeekData
                                             : nullptr;
    }
    return reinterpret_cast<const uint8_t*>(block->mSeekData);
}

void QorvLayer3DecBase::SkipBlocks(const DecoderInputBlock* block)
{
    int32_t a = mStartSkip;
    const uint8_t* seek = SeekData(block);
    if (!seek) {
        return; // no seek data: the offset is skipped by decoding (the delay stays)
    }
    // The start-up delay is counted only on a fresh stream and not for L32P.
    bool delayed = mFresh && mKind != kL32P;
    // With the delay counted and a ≤ 46, one skipped block absorbs 576 of the delay, leaving 529.
    // Otherwise f below already subtracts the delay, so it becomes 0.
    mDelay = delayed && a <= 46 ? mDelay - int32_t(kGranule) : 0;
    // e blocks are skipped and f samples lie in them. Without delay, a=1200 gives e=2 and f=1152,
    // leaving a skip of 48. With delay, a=1200 gives e=4 and f=1199, leaving 1. With a=40, e=1 and
    // f=0, so the skip stays 40.
    int32_t e = a / int32_t(kGranule);
    int32_t f = int32_t(kGranule) * e;
    if (delayed) {
        e = (a + kStartUpDelay) / int32_t(kGranule);
        f = a + kStartUpDelay < 2 * int32_t(kGranule) ? 0 : int32_t(kGranule) * e - kStartUpDelay;
    }
    mStartSkip = a - f;
    // Seek entries are big-endian signed 16-bit byte counts.
    auto entry
        = [&](int32_t i) { return int32_t(int16_t(uint16_t(seek[2 * i] << 8 | seek[2 * i + 1]))); };
    int64_t total = 0;
    if (mKind == kQL31) {
        for (int32_t i = 0; i < e; ++i) {
            total += entry(i);
        }
    } else {
        // The first (e-1)/10 entries are summed, and the remaining blocks are walked in the data.
        // For e=25 that is 2 entries and 5 blocks; for e=10 it is no entries and 10 blocks.
        int32_t tens = e >= 1 ? (e - 1) / 10 : 0;
        for (int32_t i = 0; i < tens; ++i) {
            total += entry(i);
        }
        const uint8_t* data = mInput.Pin();
        for (int32_t b = 0; b < e - 10 * tens; ++b) {
            for (unsigned c = 0; c < mCoreCount; ++c) {
                if (total < 0 || total + 2 > mInput.mBytesLeft) {
                    break;
                }
                const uint8_t* p = data + total;
                // A 12-bit length from the low nibble of the first byte and the second byte; zero
                // still advances 2 bytes.
                int32_t length = int32_t((p[0] & 15) << 8 | p[1]);
                total += length > 0 ? length : 2;
            }
        }
        mInput.Unpin();
    }
    // The total is clamped into 0..mBytesLeft before the read address moves.
    total = total < 0 ? 0 : total;
    total = total < mInput.mBytesLeft ? total : mInput.mBytesLeft;
    mInput.mAddress += uintptr_t(total);
    mInput.mBytesLeft -= int32_t(total);
}

int QorvLayer3DecBase::DecodeEvent(Decoder* decoder, SampleBuffer* out, int)
{
    auto* self = static_cast<QorvLayer3DecBase*>(decoder);
    DecoderInput& input = self->mInput;
    // mRemaining counts samples still owed from the current input block; a new block is taken only
    // when none are left.
    if (input.mRemaining < 1) {
        const DecoderInputBlock* block = DecoderInput::TakeNextBlock(decoder);
        // A block that does not continue the stream restarts it: every core is reset and the delay
        // is counted again.
        if (!block->mContinue) {
            self->mCoresToReset = self->mCoreCount;
            self->mFresh = 1;
            self->mDelay = kStartUpDelay;
            self->mStartSkip = 0;
        }
        input.Begin(block);
        self->mStartSkip = block->mStartSample;
        input.mRemaining = block->mEndSample - block->mStartSample;
        if (self->mStartSkip >= 1) {
            self->SkipBlocks(block);
        }
    }
    const uint8_t* data = input.Pin();
    unsigned channels = self->mChannels;
    int produced = 0;
    // A QL31 block can produce nothing while the delay or skip consumes it, so blocks are decoded
    // until one yields samples or the data runs out.
    while (produced < 1) {
        if (input.mBytesLeft <= 0) {
            // The record ran out of coded data: a granule of silence.
            for (unsigned c = 0; c < channels; ++c) {
                std::memset(out->Channel(c), 0, kGranule * sizeof(float));
            }
            produced = int(kGranule);
            break;
        }
        int dropped = 0, skipped = 0;
        for (unsigned i = 0; i < self->mCoreCount; ++i) {
            unsigned coreChannels = self->mpCores[i].mChannelCount;
            // A one-channel core gets channel 2i in both row slots.
            float* rows[2] = {out->Channel(2 * i), out->Channel(2 * i + coreChannels - 1)};
            int p = 0, d = 0, s = 0;
            int length = self->DecodeGranule(
                data, input.mBytesLeft, rows, &self->mpCores[i], &p, &d, &s, coreChannels);
            // Every sub-block moves on by at least one byte, so a loop over
            // damaged data always ends.
            length = length >= 1 ? length : 1;
            length = length < input.mBytesLeft ? length : input.mBytesLeft;
            data += length;
            input.mAddress += uintptr_t(length);
            input.mBytesLeft -= length;
            // Only core 0's produced, dropped and skipped counts are kept for the block.
            if (i == 0) {
                produced = p;
                dropped = d;
                skipped = s;
            }
        }
        self->mFresh = 0;
        if (self->mDelay >= 1) {
            self->mDelay -= dropped;
        }
        if (self->mStartSkip >= 1) {
            self->mStartSkip -= skipped;
        }
    }
    input.Unpin();
    // Output is capped at the samples the block still owes: with 300 owed and 576 produced it
    // returns 300, and the next call takes a new block.
    int result = produced < input.mRemaining ? produced : input.mRemaining;
    result = result > 0 ? result : 0;
    input.mRemaining -= result;
    return result;
}

} // namespace Qorv::Audio::Core
