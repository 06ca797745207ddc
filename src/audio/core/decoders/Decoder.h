#pragma once
// The decoder framework: decoder kinds are static descriptors known by a
// four-character id; a player makes one instance per request, hands it
// blocks of coded data through its ring of block records, and pulls planar
// float samples from it once per mixer pass (DecoderBaseModule::DecodeImpl).
//
// Framed kinds decode one frame per call into a staging buffer; unframed
// kinds decode exactly the count asked for.

#include "audio/core/SampleBuffer.h"
#include "audio/core/decoders/BufferReference.h"

#include <cstdint>

namespace Qorv::Audio::Core {

class System;
class Decoder;

// One record of an instance's block ring. On a 64-bit host the handle and
// address words are pointer-sized.
struct DecoderInputBlock {
    BufferHandle* mpInputHandle; // null: mData is an absolute address
    BufferHandle* mpSeekHandle; // null: mSeekData is an absolute address
    uintptr_t mData; // address, or offset from the handle's buffer
    uintptr_t mSeekData; // seek data that goes with a block started by a seek; 0 none
    int32_t mStartSample; // samples at the block's start not to be played
    int32_t mEndSample; // samples the block decodes to; 0 marks a free record
    int32_t mDataSize; // bytes of coded data
    uint8_t mContinue; // 1: continues the previous block's stream
    uint8_t mSeekParameter;
};

struct DecoderDesc {
    unsigned (*mpGetSize)(unsigned channels, unsigned* alignment);
    int (*mpCreateInstanceEvent)(Decoder* decoder);
    void (*mpReleaseEvent)(Decoder* decoder);
    int (*mpDecodeEvent)(Decoder* decoder, SampleBuffer* out, int count);
    DecoderDesc* mpRegistryLink;
    uint32_t mId;
    uint16_t mFrameSize; // 0: an unframed kind
    uint8_t mAttribute;
};

class Decoder {
public:
    Decoder(System* system, void (*release)(Decoder*), unsigned channels);
    virtual unsigned GetHwNodes(unsigned* count);
    virtual void FeedEvent(unsigned char blockIndex);
    virtual ~Decoder() = default;

    // Constructs T over a base written by the factory.
    template <class T> static T* Construct(Decoder* memory)
    {
        System* system = memory->mpSystem;
        void (*release)(Decoder*) = memory->mpRelease;
        unsigned channels = memory->mChannels;
        memory->~Decoder();
        return new (memory) T(system, release, channels);
    }

    DecoderInputBlock* Ring() const
    {
        return reinterpret_cast<DecoderInputBlock*>(
            reinterpret_cast<uint8_t*>(mpState) + mRingOffset);
    }
    SampleBuffer* Staging() const
    {
        return reinterpret_cast<SampleBuffer*>(
            reinterpret_cast<uint8_t*>(mpState) + mStagingOffset);
    }
    // The player's side: fills the record at the write index when it is
    // free; null when the ring is full.
    DecoderInputBlock* NextFreeBlock() const;
    // Finishes the filled record: feeds it and moves the write index on.
    void CommitBlock();

    System* mpSystem;
    void* mpState;
    void (*mpRelease)(Decoder*);
    float* mpBlockStorage = nullptr;
    void* mpOwner = nullptr;
    int (*mpDecode)(Decoder*, SampleBuffer*, int) = nullptr;
    uint32_t mId = 0;
    int32_t mOutputPosition = 0;
    uint32_t mAllocationSize = 0;
    uint32_t mRingOffset = 0;
    uint32_t mStagingOffset = 0;
    uint16_t mStagedLeft = 0;
    uint8_t mChannels;
    uint8_t mWriteIndex = 0;
    uint8_t mReadIndex = 0;
    uint8_t mOutputIndex = 0;
    uint8_t mRingSize = 0;
    uint8_t mFramed = 0;
    uint8_t mAttribute = 0;
    uint8_t mGivenUp = 0;
};

// The input side shared by every decoder: the current handle, read address
// and samples still to produce from the current record.
class DecoderInput {
public:
    // Takes the record at the decoder's read index and moves the index on.
    static DecoderInputBlock* TakeNextBlock(Decoder* decoder);
    void Begin(const DecoderInputBlock* block);
    // Pins the handle's buffer around a decode call; answers the address.
    const uint8_t* Pin();
    void Unpin();

    BufferHandle* mpHandle = nullptr;
    uintptr_t mAddress = 0;
    int32_t mRemaining = 0;
    // Bytes left in the record, so that no read passes its end.
    int32_t mBytesLeft = 0;
};

class DecoderBaseModule {
public:
    // Up to `count` samples per channel into `out` from index 0; fewer when
    // the ring runs dry.
    static int DecodeImpl(Decoder* decoder, SampleBuffer* out, int count);

private:
    static int DecodeUnframed(Decoder* decoder, SampleBuffer* out, int count);
    static int DecodeFramed(Decoder* decoder, SampleBuffer* out, int count);
};

// Destroys an instance made by the factory.
void DestroyDecoder(Decoder* decoder);

} // namespace Qorv::Audio::Core
