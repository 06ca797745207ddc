/*
 * Builds sampled channels from a model file's channel records and samples them. copyFrom copies
 * the streams and data block. A subclass's create then checks that the streams it needs hold float
 * keys for every frame, and deletes the new object otherwise. setFrame fixes the current key, the
 * next key and the fraction between them, and getXYZ or getQ reads both keys and blends them by
 * that fraction.
 */
#include "engine/txanim/TXAnimationChannel.h"

#include "engine/txmodel/TXAnimationSource.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarnex {

bool TXAnimationChannel::copyFrom(const TXAnimChannelSource& source)
{
    m_dataBlock = source.getDataBlock();
    m_uFrameCount = source.frameCount;
    m_streams.clear();
    for (size_t i = 0; i < source.getStreamCount(); ++i)
        m_streams.push_back(source.getStream(i));
    return true;
}

void TXAnimationChannel::readKey(
    const TXVertexData& s, uint32_t k, float* out, int components) const
{
    // An empty data block is passed on as null rather than as a pointer into an empty vector.
    const uint8_t* block = m_dataBlock.empty() ? nullptr : m_dataBlock.data();
    const uint8_t* e = s.element(k, block);
    for (int c = 0; c < components; ++c)
        out[c] = loadF32(e + 4 * c);
}

void TXAnimationChannel::setFrame(float frame)
{
    // With zero or one frame there is nothing to blend, so key 0 is always used with no fraction.
    if (m_uFrameCount < 2) {
        m_uCurrent = m_uNext = 0;
        m_fFraction = 0.0f;
        return;
    }
    float whole = 0.0f;
    m_fFraction = std::modf(frame, &whole);
    // The whole part as a signed integer, taken as unsigned, wraps over the count.
    const auto index = static_cast<uint32_t>(static_cast<int32_t>(whole));
    // E.g. frame 5.25 over 4 frames gives whole part 5, fraction 0.25, current key 1 and next key
    // 2; frame 3.5 gives current key 3 and next key 0.
    m_uCurrent = static_cast<uint16_t>(index % m_uFrameCount);
    m_uNext = static_cast<uint16_t>(m_uCurrent + 1 == m_uFrameCount ? 0 : m_uCurrent + 1);
}

namespace {
// Whether a stream holds `count` keys of `components` floats.
bool holdsKeys(
    const TXVertexData& s, uint32_t count, int components, const std::vector<uint8_t>& block)
{
    // A stream qualifies only when it stores floats, has exactly `components` per key and fits
    // `count` keys within the data block.
    return s.getDataType() == TXVertexData::kTypeFloat && s.getComponentCount() == components
        && s.fits(
            count, block.empty() ? nullptr : block.data(), static_cast<uint32_t>(block.size()));
}
} // namespace

TXAnimationFrameXYZ* TXAnimationFrameXYZ::create(const TXAnimChannelSource& source)
{
    auto* c = new TXAnimationFrameXYZ;
    if (c == nullptr)
        return nullptr;
    c->copyFrom(source);
    // Copies of streams do not keep their tags: the record's streams name them.
    for (size_t i = 0; i < source.getStreamCount() && i < 255; ++i) {
        // Only the low 10 bits of the tag choose the axis, 1 to 3 for X to Z; a later stream with
        // the same tag replaces an earlier one, and the loop stops at 255 because that index marks
        // an axis as unset.
        switch (source.getStream(i).getTag() & 0x3FF) {
        case 1:
            c->m_uX = static_cast<uint8_t>(i);
            break;
        case 2:
            c->m_uY = static_cast<uint8_t>(i);
            break;
        case 3:
            c->m_uZ = static_cast<uint8_t>(i);
            break;
        default:
            break;
        }
    }
    // A channel with no frames still needs one key in each stream.
    const uint32_t keys = std::max<uint32_t>(c->m_uFrameCount, 1);
    // The check for 255 comes first so the stream lookups that follow stay in range.
    const bool complete = c->m_uX != 255 && c->m_uY != 255 && c->m_uZ != 255;
    if (!complete || !holdsKeys(c->m_streams[c->m_uX], keys, 1, c->m_dataBlock)
        || !holdsKeys(c->m_streams[c->m_uY], keys, 1, c->m_dataBlock)
        || !holdsKeys(c->m_streams[c->m_uZ], keys, 1, c->m_dataBlock)) {
        delete c;
        return nullptr;
    }
    return c;
}

void TXAnimationFrameXYZ::getXYZ(TXVector3& v) const
{
    float a[3], b[3];
    const uint8_t streams[3] = {m_uX, m_uY, m_uZ};
    for (int i = 0; i < 3; ++i) {
        // Each axis is its own stream of one float per key.
        readKey(m_streams[streams[i]], m_uCurrent, &a[i], 1);
        readKey(m_streams[streams[i]], m_uNext, &b[i], 1);
    }
    // Linear blend per axis: keys 2 and 4 at fraction 0.25 give 2.5.
    v = {a[0] + (b[0] - a[0]) * m_fFraction, a[1] + (b[1] - a[1]) * m_fFraction,
        a[2] + (b[2] - a[2]) * m_fFraction};
}

TXAnimationFrameQ* TXAnimationFrameQ::create(const TXAnimChannelSource& source)
{
    auto* c = new TXAnimationFrameQ;
    if (c == nullptr)
        return nullptr;
    c->copyFrom(source);
    // Rotation keys are four floats each, all in the first stream.
    const uint32_t keys = std::max<uint32_t>(c->m_uFrameCount, 1);
    if (c->m_streams.empty() || !holdsKeys(c->m_streams[0], keys, 4, c->m_dataBlock)) {
        delete c;
        return nullptr;
    }
    return c;
}

void TXAnimationFrameQ::getQ(TXVector4& q) const
{
    TXVector4 a, b;
    readKey(m_streams[0], m_uCurrent, a.data(), 4);
    // Slerp runs only with two distinct keys and a positive fraction; otherwise the current key is
    // returned unchanged.
    if (m_uCurrent != m_uNext && m_fFraction > 0.0f) {
        readKey(m_streams[0], m_uNext, b.data(), 4);
        q.quaternionSlerp(a, b, m_fFraction);
    } else {
        q = a;
    }
}

} // namespace tarnex
