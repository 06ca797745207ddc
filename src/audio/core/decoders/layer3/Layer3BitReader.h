#pragma once
// Bit reader over coded layer III data, most significant bit first. The
// bytes lie either in a linear block or in a ring (index AND mask); a byte
// at or past the end position reads as 0 and is never touched, so a reader
// that runs over its data stays inside it and shows the overrun through its
// position.

#include <cstdint>

namespace Qorv::Audio::Core {

class Layer3BitReader {
public:
    // `begin` and `end` are byte positions; byte i is data[i & mask].
    void Init(const uint8_t* data, uint32_t mask, uint32_t begin, uint32_t end)
    {
        mpData = data;
        mMask = mask;
        mEnd = end;
        SetPosition(begin * 8);
    }
    // Up to 32 bits.
    uint32_t Get(unsigned n)
    {
        if (n == 0) {
            return 0;
        }
        if (mCacheBits < int(n)) {
            Refill();
        }
        uint32_t value = uint32_t(mCache >> (64 - n));
        mCache <<= n;
        mCacheBits -= int(n);
        return value;
    }
    // Up to 32 bits, without moving.
    uint32_t Peek(unsigned n)
    {
        if (mCacheBits < int(n)) {
            Refill();
        }
        return uint32_t(mCache >> (64 - n));
    }
    void Skip(unsigned n)
    {
        if (mCacheBits < int(n)) {
            Refill();
        }
        mCache <<= n;
        mCacheBits -= int(n);
    }
    // Bits from byte position 0.
    uint32_t Position() const { return mNext * 8 - uint32_t(mCacheBits); }
    void SetPosition(uint32_t bit)
    {
        mNext = bit / 8;
        mCache = 0;
        mCacheBits = 0;
        Refill();
        Skip(bit % 8);
    }
    uint32_t End() const { return mEnd; }

    // Makes at least 57 bits readable; the Fast reads below then take no
    // checks until that many have gone.
    void Fill()
    {
        if (mCacheBits <= 56) {
            Refill();
        }
    }
    uint32_t PeekFast(unsigned n) const { return uint32_t(mCache >> (64 - n)); }
    void SkipFast(unsigned n)
    {
        mCache <<= n;
        mCacheBits -= int(n);
    }
    // 1 to 32 bits.
    uint32_t GetFast(unsigned n)
    {
        uint32_t value = uint32_t(mCache >> (64 - n));
        SkipFast(n);
        return value;
    }
    bool Overrun() const { return Position() > mEnd * 8; }

private:
    void Refill()
    {
        uint32_t at = mNext & mMask;
        if (mNext < mEnd && mEnd - mNext >= 8 && mMask - at >= 7) {
            // Eight bytes at once, as many as the cache has room for.
            const uint8_t* p = mpData + at;
            uint64_t word = uint64_t(p[0]) << 56 | uint64_t(p[1]) << 48 | uint64_t(p[2]) << 40
                | uint64_t(p[3]) << 32 | uint64_t(p[4]) << 24 | uint64_t(p[5]) << 16
                | uint64_t(p[6]) << 8 | uint64_t(p[7]);
            unsigned bytes = unsigned(64 - mCacheBits) / 8;
            uint64_t add = bytes == 8 ? word : word >> (64 - 8 * bytes);
            mCache |= add << (64 - mCacheBits - int(8 * bytes));
            mNext += bytes;
            mCacheBits += int(8 * bytes);
            return;
        }
        while (mCacheBits <= 56) {
            uint64_t byte = mNext < mEnd ? mpData[mNext & mMask] : 0;
            mCache |= byte << (56 - mCacheBits);
            mNext++;
            mCacheBits += 8;
        }
    }

    const uint8_t* mpData = nullptr;
    uint32_t mMask = 0xFFFFFFFFu;
    uint32_t mNext = 0;
    uint32_t mEnd = 0;
    uint64_t mCache = 0;
    int mCacheBits = 0;
};

} // namespace Qorv::Audio::Core
