#pragma once
// A sampled animation channel: keys of one transform part (translation and
// scale as X, Y and Z floats; rotation as quaternions) over a number of
// frames. setFrame picks the two keys around a frame and the fraction
// between them; the frame wraps over the frame count.

#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"
#include "engine/txmodel/TXVertexData.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXAnimChannelSource;

class TXAnimationChannel {
public:
    virtual ~TXAnimationChannel() = default;
    virtual void getXYZ(TXVector3&) const { }
    virtual void getQ(TXVector4&) const { }
    virtual void setFrame(float frame);

    float getFraction() const { return m_fFraction; }
    uint16_t getCurrentKey() const { return m_uCurrent; }
    uint16_t getNextKey() const { return m_uNext; }

protected:
    // Copies the channel's streams and data block; false when a stream cannot
    // hold the channel's keys of `components` floats.
    bool copyFrom(const TXAnimChannelSource& source);
    // `components` floats of key k of a stream, from the data block when the
    // channel has one, else from the stream's payload.
    void readKey(const TXVertexData& stream, uint32_t k, float* out, int components) const;

    std::vector<TXVertexData> m_streams;
    std::vector<uint8_t> m_dataBlock;
    float m_fFraction = 0.0f;
    uint16_t m_uCurrent = 0;
    uint16_t m_uNext = 0;
    uint16_t m_uFrameCount = 0;
};

class TXAnimationFrameXYZ : public TXAnimationChannel {
public:
    // Null unless the channel has X, Y and Z streams that hold its keys.
    static TXAnimationFrameXYZ* create(const TXAnimChannelSource& source);
    void getXYZ(TXVector3& v) const override;

private:
    uint8_t m_uX = 255, m_uY = 255, m_uZ = 255;
};

class TXAnimationFrameQ : public TXAnimationChannel {
public:
    // Null unless the first stream holds the channel's quaternion keys.
    static TXAnimationFrameQ* create(const TXAnimChannelSource& source);
    void getQ(TXVector4& q) const override;
};

} // namespace tarnex
