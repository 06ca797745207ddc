/*
 * Gives a mix buffer one zeroed allocation for its channel samples, tails and control block,
 * constructs the external part in place and destroys it on release. Lock and Unlock wrap that
 * part's futex.
 */
#include "audio/core/MixBuffer.h"

#include "audio/core/System.h"

#include <cstring>
#include <new>

namespace Qorv::Audio::Core {

bool MixBuffer::Init(System* system, unsigned channels)
{
    uint32_t samples = channels * kFrameSamples;
    // Samples, the tails, then the control word and the lock on a 16-byte boundary.
    mFutexOffset = RoundUp((samples + channels) * 4, 16);
    uint32_t bytes = mFutexOffset + RoundUp(sizeof(MixBufferExternal), 16);
    void* memory = system->Alloc("Qorv::Audio::Core::MixBuffer::mpExternal", bytes, 32);
    if (!memory) {
        return false;
    }
    std::memset(memory, 0, bytes);
    mpBuffer = static_cast<float*>(memory);
    mChannelBytes = channels * 1024;
    mChannelBytesPlus4 = mChannelBytes + 4;
    mChannels = uint8_t(channels);
    new (External()) MixBufferExternal();
    return true;
}

void MixBuffer::Release(System* system)
{
    if (!mpBuffer) {
        return;
    }
    // The external part is destroyed before its memory is freed. The object is then reset, so a
    // second Release finds mpBuffer null and does nothing.
    External()->~MixBufferExternal();
    system->Free(mpBuffer);
    *this = MixBuffer();
}

void MixBuffer::Lock()
{
    External()->mLock.Lock();
    // mbLocked is set only after the lock is taken and cleared before it is released, so it is
    // true only while the lock is held.
    mbLocked = true;
}

void MixBuffer::Unlock()
{
    mbLocked = false;
    External()->mLock.Unlock();
}

} // namespace Qorv::Audio::Core
