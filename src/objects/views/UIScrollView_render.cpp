// The scroll view's render: the motion step of the frame, the clip and shift
// of the subviews, and the fading position bar.
#include "objects/views/UIScrollView.h"

#include "engine/txrender/TXRenderer.h"
#include "objects/runtime/CFAbsoluteTime.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// Grey level passed for the last three colour arguments of each fill of the position bar.
constexpr float kBarGrey = 0.5f;
// Speeds below this, in points per second, are set to 0 at every render, which ends the motion.
constexpr double kStopBelow = 15.0;
// Fling slow-down in points per second, each second.
constexpr double kDeceleration = 90.0;

} // namespace

void UIScrollView::_Render(float alpha)
{
    _RenderAt(alpha, CFAbsoluteTimeGetCurrent());
}

void UIScrollView::_RenderAt(float, double now)
{
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (renderer != nullptr) {
        // The scissor state is saved here and restored by _PostChildsRender, so the clip set below
        // ends with this view.
        m_bScissorWasEnabled = renderer->isCapEnabled(tarnex::TXRendererDefs::kCapScissorTest) != 0;
        m_SavedScissor = renderer->getScissor();
        renderer->enableCap(tarnex::TXRendererDefs::kCapScissorTest);
        const float displayHeight = GameApplicationGetHeight();
        // The scissor's y counts up from the display's bottom: a display 320 high and a rect at y
        // 20, 100 high, give y 200.
        renderer->setScissor({static_cast<int32_t>(screenRect.origin.x),
            static_cast<int32_t>(displayHeight - screenRect.origin.y - screenRect.size.height),
            static_cast<int32_t>(screenRect.size.width),
            static_cast<int32_t>(screenRect.size.height)});
    }
    // The first render only sets the clock, so no step runs with an undefined dt.
    if (m_dLastRenderTime >= 0) {
        const double dt = now - m_dLastRenderTime;
        if (moving) {
            if (pagingMode != 0) {
                _ScrollToPage(dt);
            } else {
                // E.g. vx 100 and dt 0.5 move the offset 50 points and leave vx at 55.
                contentOffset.x = static_cast<float>(contentOffset.x + vx * dt);
                contentOffset.y = static_cast<float>(contentOffset.y + vy * dt);
                const double slower = kDeceleration * dt;
                vx = vx > 0 ? std::max(0.0, vx - slower) : std::min(0.0, vx + slower);
                vy = vy > 0 ? std::max(0.0, vy - slower) : std::min(0.0, vy + slower);
            }
            // The overshoot clamp applies only once the finger is lifted; offsetChanged then
            // applies the content limits in both cases.
            if (!touching) {
                _ClampToBounds();
            }
            offsetChanged();
            // The time of the last change drives the bar's fade.
            m_dLastChangeTime = now;
        }
    }
    vx = std::fabs(vx) < kStopBelow ? 0.0 : vx;
    vy = std::fabs(vy) < kStopBelow ? 0.0 : vy;
    // moving stays true only while some speed is left; once both speeds are zero it ends at this
    // render.
    moving = moving && (vx != 0 || vy != 0);
    if (renderer != nullptr) {
        // Shifting by the negated offset draws the subviews scrolled.
        renderer->translate(-contentOffset.x, -contentOffset.y, 0);
    }
    m_dLastRenderTime = now;
    m_dRenderNow = now;
}

void UIScrollView::_PostChildsRender(float alpha)
{
    renderScrollIndicators(alpha);
    tarnex::TXRenderer* renderer = tarnex::TXRenderer::s_pInstance;
    if (renderer != nullptr) {
        renderer->setScissor(m_SavedScissor);
        if (!m_bScissorWasEnabled) {
            renderer->disableCap(tarnex::TXRendererDefs::kCapScissorTest);
        }
    }
}

void UIScrollView::renderScrollIndicators(float alpha)
{
    const CGRect frame = _get_frame();
    if (m_ContentSize.width > frame.size.width) {
        dCocoa::__TheConsoleAssert(false, "no horizontal scroll bar is drawn");
    }
    if (showsVerticalBar == 0 || m_ContentSize.height <= frame.size.height) {
        return;
    }
    // Seconds since the last change, capped at 0.75. The bar holds 0.75 while moving and otherwise
    // fades linearly to 0 over 0.75 s; alpha 1 gives 0.5625 at once and 0.1875 after 0.5 s.
    const double faded = std::clamp(m_dRenderNow - m_dLastChangeTime, 0.0, 0.75);
    const float k = moved || moving ? 0.75f : static_cast<float>(alpha * (0.75 - faded) * 0.75);
    const float range = m_ContentSize.height - frame.size.height;
    int length = static_cast<int>(frame.size.height / 6);
    if (contentOffset.y < 0 || contentOffset.y > range) {
        // An overshoot shortens the bar by its percentage of the scroll range, but never below 4.
        // Frame height 300 gives length 50, and an offset at 1.2 times the range gives p 120 and
        // length 30.
        const int p = std::clamp(static_cast<int>(contentOffset.y / range * 100), -99, 199);
        length -= std::min(std::abs(p) % 100, length - 4);
    }
    const int x = static_cast<int>(frame.origin.x + frame.size.width - 5);
    const float along = std::clamp(contentOffset.y / range, 0.0f, 1.0f);
    // The top follows the clamped fraction of the range and is kept between 4 points below the
    // frame's top and 5 above its bottom.
    int top = static_cast<int>(frame.origin.y + (frame.size.height - length) * along);
    top = std::clamp(top, static_cast<int>(frame.origin.y) + 4,
        std::max(static_cast<int>(frame.origin.y) + 4,
            static_cast<int>(frame.origin.y + frame.size.height) - 5));
    // A 5-wide bar at the right edge, plus 3-wide caps one line above and below it, rounds the
    // ends.
    CGLImage::FillRectangle({x, top, 5, length}, k, kBarGrey, kBarGrey, kBarGrey);
    CGLImage::FillRectangle({x + 1, top - 1, 3, 1}, k, kBarGrey, kBarGrey, kBarGrey);
    CGLImage::FillRectangle({x + 1, top + length, 3, 1}, k, kBarGrey, kBarGrey, kBarGrey);
}
