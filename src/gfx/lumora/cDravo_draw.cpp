// Drawing and measuring sprite frames.

#include "gfx/lumora/ITextureManagerService.h"
#include "gfx/lumora/LMGameServices.h"
#include "gfx/lumora/cDravo.h"
#include "gfx/lumora/cGraphics2D.h"

#include <algorithm>

namespace Lumora {

const int _midp2_transform[8] = {0, 1, 2, 3, 4, 5, 6, 7};
// Shared by all sprites: mode 1 makes every placement grow s_measured instead of drawing.
int cDravo::s_drawMode = 0;
float cDravo::s_measured[4] = {};

namespace {

// A placed item's own transform combined with the caller's.
int Combine(int flags, int transform)
{
    // For a rotated item, the caller's flips trade axes: a caller X flip toggles Y, a caller Y
    // flip toggles X, and a caller rotation toggles all three bits. Otherwise the bits simply
    // combine by XOR, so item 1 with caller 2 gives 3.
    if (flags & cDravo::kRotate90) {
        if (transform & 1)
            flags ^= 2;
        if (transform & 2)
            flags ^= 1;
        if (transform & 4)
            flags ^= 7;
        return flags;
    }
    return flags ^ transform;
}

struct Placement {
    int16_t ox, oy; // offset after the caller's transform
    int16_t hext, vext; // extents as placed (swapped for a module lying rotated)
};

// Where a module of w x h placed at (x, y) with `flags` lands under the
// caller's `transform`; offsets are 16-bit and wrap.
Placement Place(int16_t x, int16_t y, int16_t w, int16_t h, int flags, int transform)
{
    // A rotated module's width and height are swapped before placing, so a 10x20 module takes 20
    // across and 10 down.
    Placement p {x, y, (flags & cDravo::kRotate90) ? h : w, (flags & cDravo::kRotate90) ? w : h};
    // Flipping mirrors about the origin: an offset of 5 with extent 10 moves to -15.
    if (transform & cDravo::kFlipX)
        p.ox = int16_t(-(p.ox + p.hext));
    if (transform & cDravo::kFlipY)
        p.oy = int16_t(-(p.oy + p.vext));
    // Rotating maps (x, y) to (-(y + vext), x): offset (5, 3) with vertical extent 10 lands at
    // (-13, 5).
    if (transform & cDravo::kRotate90) {
        const int16_t turned = int16_t(-(p.oy + p.vext));
        p.oy = p.ox;
        p.ox = turned;
    }
    return p;
}

} // namespace

void cDravo::static_ctor()
{
    s_drawMode = 0;
}

int cDravo::AFrameCount(int anim) const
{
    if (anim < 0 || anim >= AnimCount())
        return 0;
    // The frames of animation a run from m_animStart[a] up to m_animStart[a + 1], so the table
    // holds one entry more than there are animations.
    return m_animStart[size_t(anim) + 1] - m_animStart[size_t(anim)];
}

int cDravo::AFrameDuration(int anim, int aframe) const
{
    if (aframe < 0 || aframe >= AFrameCount(anim))
        return -1;
    return m_aframes[m_animStart[size_t(anim)] + size_t(aframe)].duration;
}

const cDravo::FModule* cDravo::FModuleAt(int frame, int index) const
{
    if (frame < 0 || frame >= FrameCount() || index < 0)
        return nullptr;
    const size_t at = m_frameStart[size_t(frame)] + size_t(index);
    // An index past the frame's own entries gives null rather than an fmodule of the next frame.
    return at < m_frameStart[size_t(frame) + 1] ? &m_fmodules[at] : nullptr;
}

cTexture* cDravo::ModuleTexture(int module) const
{
    int image = 0;
    // Without the module-image flag, every module uses image 0.
    if (m_moduleImageFlag != 0 && module >= 0 && size_t(module) < m_modules.size())
        image = m_modules[size_t(module)].image;
    ITextureManagerService* textures = LMGameServices::GetInstance().GetTextureManagerService();
    // A texture key of 0 means that slot has no texture loaded.
    if (textures == nullptr || image < 0 || image >= kMaxTextures || m_textures[image] == 0)
        return nullptr;
    return textures->GetTexture(int(m_textures[image]));
}

void cDravo::GrowMeasure(float x0, float y0, float w, float h)
{
    // Relies on RectFrame having seeded s_measured with a large minimum and a small maximum.
    s_measured[0] = std::min(s_measured[0], x0);
    s_measured[1] = std::max(s_measured[1], x0 + w);
    s_measured[2] = std::min(s_measured[2], y0);
    s_measured[3] = std::max(s_measured[3], y0 + h);
}

// Draws each fmodule of `frame` with `drawOne(index)`, the renderer's colour
// saved before and put back after, so a colour change lasts to the frame's end.
template <class DrawOne> void cDravo::DrawFModules(int frame, DrawOne drawOne)
{
    if (frame < 0 || frame >= FrameCount())
        return;
    cGraphics2D* graphics = cGraphics2D::GetInstance();
    // The colour goes on a stack because a nested frame runs DrawFModules again while the outer
    // call is still open.
    if (graphics)
        m_colourStack.push_back(graphics->GetColor());
    const int count = m_frameStart[size_t(frame) + 1] - m_frameStart[size_t(frame)];
    for (int i = 0; i < count; ++i)
        drawOne(i);
    if (graphics) {
        graphics->SetColor(m_colourStack.back());
        m_colourStack.pop_back();
    }
}

void cDravo::DrawFrame(int frame, float x, float y, int transform)
{
    DrawFModules(frame, [&](int i) {
        // Versions -1 and up place fmodules by their own width and height; older versions place
        // them by the module's size.
        if (m_version >= -1)
            DrawFrameModuleWH(frame, i, x, y, transform);
        else
            DrawFrameModule(frame, i, x, y, transform);
    });
}

void cDravo::DrawFrameModuleWH(int frame, int index, float x, float y, int transform)
{
    const FModule* fm = FModuleAt(frame, index);
    if (fm == nullptr)
        return;
    const int flags = uint8_t(fm->flags);
    if (flags & kFModuleFrame) {
        // A frame fmodule draws another frame, passing its own width, height and angle as deltas;
        // only the low byte of the module field names that frame.
        DrawHyperFrame(fm->module & 0xFF, x + fm->x, y + fm->y, flags & ~kFModuleFrame, fm->w,
            fm->h, fm->angle);
    } else if (flags & kFModuleCustom) {
        return; // no custom-fmodule hook is set in this program
    } else if (flags & kFModuleColour) {
        // A colour fmodule packs its colour into w (high half) and h (low half), shifted left by 8
        // before use; for example, w 0x00FF and h 0x8000 give 0x00FF8000 and then 0xFF800000.
        const uint32_t argb = uint32_t(uint16_t(fm->w)) << 16 | uint16_t(fm->h);
        if (cGraphics2D* graphics = cGraphics2D::GetInstance())
            graphics->SetColorNoAlpha(argb << 8);
    } else {
        PlaceModule(*fm, x, y, transform);
    }
}

void cDravo::PlaceModule(const FModule& fm, float x, float y, int transform)
{
    const int flags = uint8_t(fm.flags);
    const Placement p = Place(fm.x, fm.y, fm.w, fm.h, flags, transform);
    const int16_t hext = p.hext, vext = p.vext;
    const float x0 = x + p.ox, y0 = y + p.oy;
    cGraphics2D* graphics = cGraphics2D::GetInstance();
    // From version 5 on, a rect-kind fmodule is filled as a rectangle of the placed extents rather
    // than drawn from the sheet.
    if (m_version >= 5 && fm.kind == kFModuleKindRect) {
        if (s_drawMode == 1)
            GrowMeasure(x0, y0, hext, vext);
        else if (graphics)
            graphics->FillRect(x0, y0, hext, vext);
        return;
    }
    if (s_drawMode == 1) {
        GrowMeasure(x0, y0, hext, vext);
        return;
    }
    // Only the low byte of the module field is used, so at most 256 modules can be reached.
    const int module = fm.module & 0xFF;
    if (graphics == nullptr || size_t(module) >= m_modules.size())
        return;
    const Module& m = m_modules[size_t(module)];
    // The module's sheet rectangle is drawn with the fmodule's w, h and angle as the target size
    // and angle.
    graphics->DrawRegion(ModuleTexture(module), x0, y0, m.x, m.y, m.w, m.h,
        Transforms(Combine(flags, transform) & 7), float(fm.w), float(fm.h), float(fm.angle));
}

void cDravo::DrawHyperFrame(
    int frame, float x, float y, int transform, short dw, short dh, short dangle)
{
    DrawFModules(
        frame, [&](int i) { DrawHyperFrameModuleWH(frame, i, x, y, dw, dh, dangle, transform); });
}

void cDravo::DrawHyperFrameModuleWH(
    int frame, int index, float x, float y, short dw, short dh, short dangle, int transform)
{
    const FModule* fm = FModuleAt(frame, index);
    if (fm == nullptr)
        return;
    const float x0 = x + fm->x, y0 = y + fm->y;
    // The caller's dw and dh add to the fmodule's size; for example, 16 plus 4 gives 20.
    const float w = float(fm->w + dw), h = float(fm->h + dh);
    if (s_drawMode == 1) {
        GrowMeasure(x0, y0, w, h);
        return;
    }
    const int module = fm->module & 0xFF;
    cGraphics2D* graphics = cGraphics2D::GetInstance();
    if (graphics == nullptr || size_t(module) >= m_modules.size())
        return;
    const Module& m = m_modules[size_t(module)];
    graphics->DrawRegion(ModuleTexture(module), x0, y0, m.x, m.y, m.w, m.h,
        Transforms(Combine(uint8_t(fm->flags), transform) & 7), w, h, float(fm->angle + dangle));
}

void cDravo::DrawFrameModule(int frame, int index, float x, float y, int transform)
{
    const FModule* fm = FModuleAt(frame, index);
    const int module = fm ? fm->module & 0xFF : -1;
    if (fm == nullptr || size_t(module) >= m_modules.size())
        return;
    const Module& m = m_modules[size_t(module)];
    const int flags = uint8_t(fm->flags);
    // Old-format fmodules are placed by the module's own size, then drawn as a plain module with
    // the combined transform.
    const Placement p = Place(fm->x, fm->y, m.w, m.h, flags, transform);
    DrawModule(module, x + p.ox, y + p.oy, Combine(flags, transform));
}

void cDravo::DrawModule(int module, float x, float y, int transform)
{
    if (module < 0 || size_t(module) >= m_modules.size())
        return;
    const Module& m = m_modules[size_t(module)];
    if (s_drawMode == 1) {
        const bool turned = transform & kRotate90;
        GrowMeasure(x, y, turned ? m.h : m.w, turned ? m.w : m.h);
        return;
    }
    if (cGraphics2D* graphics = cGraphics2D::GetInstance()) {
        graphics->DrawRegion(ModuleTexture(0), x, y, m.x, m.y, m.w, m.h,
            Transforms(_midp2_transform[transform & 7]));
    }
}

void cDravo::DrawAnimFrame(int anim, int aframe, float x, float y, int transform)
{
    if (aframe < 0 || aframe >= AFrameCount(anim))
        return;
    // The animation frame's offset and flags are applied before its frame is drawn, and the frame
    // index uses only the low byte.
    const AFrame& a = m_aframes[m_animStart[size_t(anim)] + size_t(aframe)];
    DrawFrame(a.frame & 0xFF, x + a.x, y + a.y, Combine(uint8_t(a.flags), transform));
}

std::vector<float> cDravo::RectFrame(int frame, float x, float y, int transform)
{
    if (frame < 0)
        return {0, 0, 0, 0};
    // Seeds the bounds with 2^29 as the minimum and -2^30 as the maximum, so the first placement
    // within that range sets them.
    s_measured[0] = s_measured[2] = 536870912.0f;
    s_measured[1] = s_measured[3] = -1073741824.0f;
    // The previous mode is restored afterwards, so measuring in the middle of drawing leaves
    // drawing on.
    const int mode = s_drawMode;
    s_drawMode = 1;
    // A frame with no placements returns the seed values unchanged.
    DrawFrame(frame, x, y, transform);
    s_drawMode = mode;
    return {s_measured[0], s_measured[1], s_measured[2], s_measured[3]};
}

} // namespace Lumora
