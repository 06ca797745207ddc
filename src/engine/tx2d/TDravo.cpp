/*
 * Keeps a sprite's cached rectangles and draw flags in step with its data, flags, position and
 * animation step, because every change ends in recompute. setAnimation picks an animation and its
 * time span, and setTime maps a time to a step and its frame. paintIntoRenderBatch draws the
 * current frame's texture region, placed by its pivot, trim and flips.
 */
#include "engine/tx2d/TDravo.h"

#include "engine/tx2d/TXGraphics.h"
#include "engine/tx2d/TXRenderBatch.h"
#include "engine/txtexture/TXTexture.h"

#include <algorithm>

namespace tarnex {

TDravo::~TDravo() = default;

void TDravo::initImage(TXTexture* texture)
{
    m_spTexture = texture;
}

void TDravo::initData(TDravoData* data)
{
    m_spData = data;
    recompute();
}

const TDravoData::Step* TDravo::currentStep() const
{
    if (m_spData == nullptr || m_uAnimation >= m_spData->getAnimationCount())
        return nullptr;
    const TDravoData::Animation& a = m_spData->getAnimation(m_uAnimation);
    return m_uStep < a.steps.size() ? &a.steps[m_uStep] : nullptr;
}

void TDravo::recompute()
{
    getRect(&m_rect, static_cast<short>(m_fX), static_cast<short>(m_fY));
    getPaintRect(&m_paintRect, static_cast<short>(m_fX), static_cast<short>(m_fY));
    const TDravoData::Step* step = currentStep();
    const uint32_t stepFlips = step != nullptr ? step->flags & 3u : 0u;
    // Step flips toggle the sprite's own. A horizontally flipped sprite (2) on a horizontally
    // flipped step (2) draws unflipped, since 2 ^ 2 = 0. Only the two low bits of the base draw
    // flags are replaced.
    const uint32_t flips = (m_uFlags & 3u) ^ stepFlips;
    m_uDrawFlags = (m_uBaseDrawFlags & ~3u) | flips;
}

void TDravo::getRect(TXRect* r, short x, short y) const
{
    if (r == nullptr)
        return;
    const bool frameValid = m_spData != nullptr && m_uFrame < m_spData->getFrameCount();
    // Falls back to the texture's size at (x, y), with no pivot, when there is no data or there is
    // neither a valid frame nor a valid animation.
    if (m_spData == nullptr || (!frameValid && m_uAnimation >= m_spData->getAnimationCount())) {
        const int w = m_spTexture != nullptr ? m_spTexture->getWidth() : 0;
        const int h = m_spTexture != nullptr ? m_spTexture->getHeight() : 0;
        *r = {x, y, w, h};
        return;
    }
    // Flipping measures the pivot from the far edge: width 32 and pivot x 10 at x 100 give left
    // 90, or 100 - 21 = 79 when flipped horizontally.
    int w, h, px, py;
    if (m_uAnimation < m_spData->getAnimationCount()) {
        const TDravoData::Animation& a = m_spData->getAnimation(m_uAnimation);
        w = a.width;
        h = a.height;
        px = a.pivotX;
        py = a.pivotY;
    } else {
        const TDravoData::Frame& f = m_spData->getFrame(m_uFrame);
        w = f.untrimmedWidth;
        h = f.untrimmedHeight;
        px = f.pivotX;
        py = f.pivotY;
    }
    *r = {x - ((m_uFlags & kFlipHorizontal) ? w - px - 1 : px),
        y - ((m_uFlags & kFlipVertical) ? h - py - 1 : py), w, h};
}

void TDravo::getPaintRect(TXRect* r, short x, short y) const
{
    if (r == nullptr)
        return;
    if (m_spData == nullptr || m_uFrame >= m_spData->getFrameCount()) {
        getRect(r, x, y);
        return;
    }
    const TDravoData::Frame& f = m_spData->getFrame(m_uFrame);
    // The offset from the trimmed pixels' corner to the pivot, less the step's shift: pivot x 16,
    // trim x 4 and step offset 2 give 10.
    int ox = f.pivotX - f.trimX;
    int oy = f.pivotY - f.trimY;
    if (const TDravoData::Step* step = currentStep()) {
        ox -= step->offsetX;
        oy -= step->offsetY;
    }
    const int w = f.width;
    const int h = f.height;
    *r = {x - ((m_uFlags & kFlipHorizontal) ? w - ox - 1 : ox),
        y - ((m_uFlags & kFlipVertical) ? h - oy - 1 : oy), w, h};
}

void TDravo::setAnimation(unsigned char animation, int timeMs)
{
    if (animation == kNoAnimation || m_spData == nullptr
        || animation >= m_spData->getAnimationCount()) {
        m_uAnimation = kNoAnimation;
        m_uStep = m_uFrame;
        m_iStartTime = m_iEndTime = timeMs;
        recompute();
        return;
    }
    const TDravoData::Animation& a = m_spData->getAnimation(animation);
    const unsigned rate = a.rate & TDravoData::kRateMask;
    m_uStep = 0;
    m_iStartTime = timeMs;
    // The span is stepCount * 1000 / rate milliseconds, so 8 steps at 12 per second last 666 ms; a
    // zero rate gives an empty span.
    m_iEndTime = rate != 0 ? timeMs + static_cast<int>(a.stepCount * 1000u / rate) : timeMs;
    m_uAnimation = animation;
    // The step is taken at the last time passed to setTime, not at timeMs.
    setTime(m_iCurrentTime);
}

bool TDravo::setTime(int timeMs)
{
    if (m_spData == nullptr || m_uAnimation >= m_spData->getAnimationCount())
        return false;
    const TDravoData::Animation& a = m_spData->getAnimation(m_uAnimation);
    const int count = a.stepCount;
    // With no animation or no steps, the time is not stored and nothing changes.
    if (count <= 0)
        return false;
    m_iCurrentTime = timeMs;
    const int64_t rate = a.rate & TDravoData::kRateMask;
    // Signed division truncates toward zero.
    int64_t s = (static_cast<int64_t>(timeMs) - m_iStartTime) * rate / 1000;
    if (m_uFlags & kPlayBackwards)
        s = count - 1 - s;
    int64_t step;
    if (a.rate & TDravoData::kRateLoop)
        step = s >= 0 ? s % count : count + ((s + 1) % count) - 1;
    else
        step = s < 0 ? 0 : std::min<int64_t>(s, count - 1);
    const bool changed = step != m_uStep;
    m_uStep = static_cast<uint8_t>(step);
    // The decoder rejects steps that name missing frames, so this frame index is valid.
    m_uFrame = a.steps[m_uStep].frame;
    recompute();
    return changed;
}

void TDravo::paintIntoRenderBatch(
    TXGraphics* graphics, float x, float y, TXRenderBatch& batch) const
{
    if (graphics == nullptr || m_spTexture == nullptr || (m_uFlags & kHidden))
        return;
    const TDravoData::Step* step = currentStep();
    if (step != nullptr && (step->flags & TDravoData::kStepHidden))
        return;
    TXRectF source {0.0f, 0.0f, static_cast<float>(m_spTexture->getWidth()),
        static_cast<float>(m_spTexture->getHeight())};
    float e = 0.0f;
    float f = 0.0f;
    const bool hasFrame = m_spData != nullptr && m_uFrame < m_spData->getFrameCount();
    if (hasFrame) {
        const TDravoData::Frame& frame = m_spData->getFrame(m_uFrame);
        source = {static_cast<float>(frame.x), static_cast<float>(frame.y),
            static_cast<float>(frame.width), static_cast<float>(frame.height)};
        // The frame's draw offset is its pivot minus its trim, then taken relative to the
        // animation's pivot while one plays.
        e = static_cast<float>(frame.pivotX - frame.trimX);
        f = static_cast<float>(frame.pivotY - frame.trimY);
        if (m_uAnimation < m_spData->getAnimationCount()) {
            const TDravoData::Animation& a = m_spData->getAnimation(m_uAnimation);
            e -= a.pivotX;
            f -= a.pivotY;
        }
        if (m_uFlags & kPlaceByTrim) {
            // Draw flag 2 is the horizontal flip and 1 the vertical one; a flipped axis is not
            // shifted by the trim.
            if (!(m_uDrawFlags & 2u))
                x += frame.trimX;
            if (!(m_uDrawFlags & 1u))
                y += frame.trimY;
        }
    }
    if (!(m_uFlags & kPlaceByTrim)) {
        // A flipped axis measures the offset from the far edge: width 20 and offset 6 at x 100
        // give 94, or 86 when flipped.
        y -= (m_uDrawFlags & 1u) ? source.height - f : f;
        x -= (m_uDrawFlags & 2u) ? source.width - e : e;
    }
    const bool pivotOffset = (m_uFlags & kPivotAsDrawOffset) != 0;
    if (pivotOffset) {
        graphics->pushDrawOffset();
        graphics->setDrawOffset(e, f);
    }
    graphics->drawImageIntoRenderBatch(m_spTexture, &source, x, y, m_uDrawFlags, batch);
    if (pivotOffset)
        graphics->popDrawOffset();
}

} // namespace tarnex
