#pragma once
// A sprite-sheet image: a texture plus its sprite data, a position, flip
// flags and the current animation step. Times are milliseconds.

#include "engine/tx2d/TDravoData.h"
#include "engine/txmath/TXRect.h"
#include "engine/txtexture/TXTexture.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {

class TXGraphics;
class TXRenderBatch;

class TDravo : public TXRefObject {
public:
    // Sprite flags.
    static constexpr uint16_t kFlipVertical = 1;
    static constexpr uint16_t kFlipHorizontal = 2;
    static constexpr uint16_t kPlayBackwards = 4;
    static constexpr uint16_t kHidden = 8;
    static constexpr uint16_t kPlaceByTrim = 0x10;
    static constexpr uint16_t kPivotAsDrawOffset = 0x20;
    static constexpr uint8_t kNoAnimation = 255;

    TDravo() = default;
    ~TDravo() override;
    TDravo(const TDravo&) = delete;
    TDravo& operator=(const TDravo&) = delete;

    void initImage(TXTexture* texture);
    void initData(TDravoData* data);
    // The sprite's rectangle at (x, y): the animation's box, or the current
    // frame's untrimmed box, placed by its pivot and the flips.
    void getRect(TXRect* r, short x, short y) const;
    // The rectangle the current frame's pixels cover at (x, y).
    void getPaintRect(TXRect* r, short x, short y) const;
    void setAnimation(unsigned char animation, int timeMs);
    // Returns whether the step changed.
    bool setTime(int timeMs);
    void paintIntoRenderBatch(TXGraphics* graphics, float x, float y, TXRenderBatch& batch) const;

    void setPosition(float x, float y)
    {
        m_fX = x;
        m_fY = y;
        recompute();
    }
    void setFlags(uint16_t flags)
    {
        m_uFlags = flags;
        recompute();
    }
    uint16_t getFlags() const { return m_uFlags; }
    const TXRect& getCachedRect() const { return m_rect; }
    const TXRect& getCachedPaintRect() const { return m_paintRect; }
    uint32_t getDrawFlags() const { return m_uDrawFlags; }
    void setBaseDrawFlags(uint32_t flags) { m_uBaseDrawFlags = flags; }
    uint8_t getAnimation() const { return m_uAnimation; }
    uint8_t getStep() const { return m_uStep; }
    uint8_t getFrame() const { return m_uFrame; }
    TXTexture* getTexture() const { return m_spTexture; }
    TDravoData* getData() const { return m_spData; }

private:
    void recompute();
    const TDravoData::Step* currentStep() const;

    TXRect m_rect;
    TXRect m_paintRect;
    TXSmartPointer<TXTexture> m_spTexture;
    TXSmartPointer<TDravoData> m_spData;
    uint32_t m_uBaseDrawFlags = 0;
    uint32_t m_uDrawFlags = 0;
    int32_t m_iCurrentTime = 0;
    int32_t m_iStartTime = 0;
    int32_t m_iEndTime = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    uint16_t m_uFlags = 0;
    uint8_t m_uAnimation = kNoAnimation;
    uint8_t m_uStep = 0;
    uint8_t m_uFrame = 0;
};

} // namespace tarnex
