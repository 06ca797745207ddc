/*
 * Gets a named sprite sheet from the sprite manager, loading it when it is absent. It sets up a
 * player fixed on one frame and records that frame's measured bounds, from which the size and hot
 * spot come. The destructor releases the sheet only when the constructor actually got it. The
 * object deletes itself on the Release that takes its reference count from 1 to 0; the count
 * starts at 0, so the creator must AddRef first.
 */
#include "ui/ulvo/lumora/DravoFrameClass.h"

#include "core/trace/TracePoint.h"
#include "gfx/lumora/cDravo.h"
#include "gfx/lumora/cDravoManager.h"
#include "ui/ulvo/lumora/LumoraGraphics.h"

#include <vector>

namespace Ulvo {

DravoFrameClass::DravoFrameClass(
    const char* spriteName, const char* folder, int frame, int transformFlags)
    : m_spriteName(spriteName ? spriteName : "")
{
    Lumora::cDravoManager* sprites = Lumora::cDravoManager::GetInstance();
    Lumora::cDravo* sprite = nullptr;
    if (sprites) {
        sprite = sprites->GetSprite(m_spriteName.c_str());
        // When the manager lacks the sheet, it is loaded from `folder` and looked up again; a
        // failed load leaves `sprite` null.
        if (sprite == nullptr) {
            sprites->LoadSprite(m_spriteName.c_str(), folder);
            sprite = sprites->GetSprite(m_spriteName.c_str());
        }
    }
    // Recorded so that the destructor releases only a sheet this image really took from the
    // manager.
    m_holdsSprite = sprite != nullptr;
    if (sprite == nullptr) {
        QORV_TRACE_ERROR("Ulvo", "sprite %s not loaded", m_spriteName.c_str());
        return;
    }
    m_player.SetSprite(sprite);
    m_player.SetStaticFrame(frame);
    m_player.SetTransformFlags(transformFlags);
    // A frame the sheet does not have, or one with nothing in it, measures
    // nothing: its bounds stay 0.
    if (frame < 0 || frame >= sprite->FrameCount()) {
        QORV_TRACE_ERROR("Ulvo", "sprite %s has no frame %d", m_spriteName.c_str(), frame);
        return;
    }
    const std::vector<float> bounds = sprite->RectFrame(frame, 0, 0, 0);
    // Bounds are kept only when four values come back with left <= right and top <= bottom, so the
    // size is never negative; otherwise all four stay 0.
    if (bounds.size() == 4 && bounds[0] <= bounds[1] && bounds[2] <= bounds[3]) {
        for (size_t i = 0; i < 4; ++i)
            m_bounds[i] = bounds[i];
    }
}

DravoFrameClass::~DravoFrameClass()
{
    Lumora::cDravoManager* sprites = Lumora::cDravoManager::GetInstance();
    if (m_holdsSprite && sprites)
        sprites->ReleaseSprite(m_spriteName.c_str());
}

int DravoFrameClass::Release()
{
    // Releasing with no reference held does nothing and returns 0, so an image that was never
    // AddRef'd is not deleted here.
    if (m_refCount <= 0)
        return 0;
    const int left = --m_refCount;
    if (left == 0)
        delete this;
    return left;
}

UlvoSize DravoFrameClass::GetSize()
{
    return {m_bounds[1] - m_bounds[0], m_bounds[3] - m_bounds[2]};
}

UlvoPoint DravoFrameClass::GetHotSpot()
{
    // Bounds of left -8, right 24, top -16, bottom 16 give a size of (32, 32) and a hot spot of
    // (8, 16).
    return {-m_bounds[0], -m_bounds[2]};
}

void DravoFrameClass::Render(IUlvoGraphics* graphics, float x, float y)
{
    // Graphics of any other type draw nothing.
    if (auto* lumora = dynamic_cast<LumoraGraphics*>(graphics))
        lumora->RenderSpritePlayer(&m_player, x, y);
}

} // namespace Ulvo
