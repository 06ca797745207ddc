// Drawing the particles after the scene: sorted by effect and emitter,
// placed with the renderer's model matrix, painted as sprites into the
// system's batch or drawn as plain squares.
#include "engine/tx2d/TDravo.h"
#include "engine/tx2d/TXGraphics.h"
#include "engine/txcamera/TXCameraController.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txrender/TXRenderer.h"
#include "engine/txscene/TXSceneGraph.h"

#include <algorithm>
#include <cstdlib>

namespace tarnex {

namespace {
using D = TXRendererDefs;
} // namespace

// Orders by owner address, then by emitter index, so each effect's particles form one run and draw
// works out per-effect state once per run. The order between effects carries no meaning; addresses
// are compared as integers.
int TXParticleSystem::qsortFunc(const void* a, const void* b)
{
    const TXParticle* x = *static_cast<TXParticle* const*>(a);
    const TXParticle* y = *static_cast<TXParticle* const*>(b);
    const auto ox = reinterpret_cast<uintptr_t>(x->owner);
    const auto oy = reinterpret_cast<uintptr_t>(y->owner);
    if (ox != oy)
        return ox < oy ? -1 : 1;
    return x->emitterIndex < y->emitterIndex ? -1 : x->emitterIndex > y->emitterIndex ? 1 : 0;
}

void TXParticleSystem::draw(TXRunningParticleEffect* onlyThis)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // Nothing is drawn without live particles, a renderer instance or a graphics object.
    if (m_iLiveCount == 0 || r == nullptr || m_pGraphics == nullptr)
        return;
    // The sort reorders pointers only; the pool keeps its order, which removeParticle relies on.
    for (int i = 0; i < m_iLiveCount; ++i)
        m_sorted[static_cast<size_t>(i)] = &m_particles[static_cast<size_t>(i)];
    std::qsort(m_sorted.get(), static_cast<size_t>(m_iLiveCount), sizeof(TXParticle*), &qsortFunc);
    // Without a render camera, the billboard from the last draw is used, or the identity set by
    // initSystem.
    if (m_pScene != nullptr && m_pScene->getCameraController() != nullptr
        && m_pScene->getCameraController()->getRenderCamera() != nullptr)
        m_pScene->getCameraController()->getRenderCamera()->getBillboardMatrix(m_billboard);
    r->setCap(D::kCapDepthTest, (flags & kDepthTest) ? 1 : 0);
    r->depthMask((flags & kDepthWrite) ? 1 : 0);
    // Switching the batch to coloured, textured vertices first flushes whatever it held under the
    // old format.
    if (!m_batch.m_bVertexColors || !m_batch.m_bTextured) {
        m_batch.flushBatch(1);
        m_batch.m_bVertexColors = 1;
        m_batch.m_bTextured = 1;
    }
    r->setMatrixMode(D::kModel);
    r->setCullingMode(D::kCullNone);
    // Every particle reloads this model matrix, so one particle's translate, rotate and scale do
    // not carry into the next.
    const TXMatrix44 m0 = r->getMatrix(D::kModel);
    r->pushMatrix();

    const TXRunningParticleEffect* owner = nullptr;
    const TXParticleEffect* definition = nullptr;
    bool drawOwner = false;
    TXMatrix44 parentRotation;
    TXVector3 parentOffset;
    for (int i = 0; i < m_iLiveCount; ++i) {
        TXParticle& p = *m_sorted[static_cast<size_t>(i)];
        // This runs once per run of particles with the same owner and works out visibility and the
        // parent's offset and rotation. With onlyThis set, other effects' particles are skipped
        // but still walked.
        if (p.owner != owner) {
            owner = p.owner;
            drawOwner = visibleInScene(*owner) && (onlyThis == nullptr || onlyThis == owner);
            parentRotation.setIdentity();
            parentOffset = TXVector3 {};
            const uint32_t f = owner->effectFlags;
            // kFollowPositionOnly adds only the parent's world position; kAttached adds its
            // rotation too.
            if ((f
                    & (TXRunningParticleEffect::kAttached
                        | TXRunningParticleEffect::kFollowPositionOnly))
                && owner->parent != nullptr) {
                parentOffset = owner->parent->getWorldPosition();
                if (f & TXRunningParticleEffect::kAttached)
                    parentRotation = parentFrame(*owner->parent);
            }
        }
        if (!drawOwner)
            continue;
        const TXParticleEffect& d = *owner->definition;
        if (p.emitterIndex < 0 || static_cast<size_t>(p.emitterIndex) >= d.emitters.size()) {
            p.age = 999999; // dies at the next tick
            continue;
        }
        const TXParticleEmitter& em = d.emitters[static_cast<size_t>(p.emitterIndex)];
        TXTexture* texture = d.sprite != nullptr ? d.sprite->getTexture() : nullptr;
        m_batch.setTexture(texture);
        // Blend state changes only when the definition changes; turning blending on or off flushes
        // the batch, so earlier sprites keep their state.
        if (&d != definition) {
            definition = &d;
            if (d.blendFlags != 0) {
                if (!m_batch.m_bBlending)
                    m_batch.flushBatch(1);
                m_batch.m_bBlending = 1;
                m_batch.setBlendFunc(d.source, d.destination);
            } else if (m_batch.m_bBlending) {
                m_batch.flushBatch(1);
                m_batch.m_bBlending = 0;
            }
        }
        // An image of -1 means a plain square is drawn. An animated emitter steps one image per
        // ticksPerImage ticks (at least 1), adds startImage, then wraps or holds at the last
        // image. For example, firstImage 5, four images, ticksPerImage 3 and age 10 give k 3 and
        // image 8; with looping and startImage 2, k is 5 % 4 = 1 and the image is 6. An emitter
        // that is not animated uses startImage or ticksPerImage as a fixed offset.
        int image = -1;
        if (em.imageCount != 0) {
            if (em.flags & TXParticleEmitter::kAnimateImages) {
                int k = p.age / std::max<int>(em.ticksPerImage, 1);
                if (em.flags & TXParticleEmitter::kRandomStartImage)
                    k += p.startImage;
                k = (em.flags & TXParticleEmitter::kLoopImages)
                    ? k % em.imageCount
                    : std::min<int>(k, em.imageCount - 1);
                image = em.firstImage + k;
            } else {
                image = em.firstImage
                    + ((em.flags & TXParticleEmitter::kRandomStartImage) ? p.startImage
                                                                         : em.ticksPerImage);
            }
        }
        float size = 0.0f;
        TXParticleEmitter::keyValue(em.sizeKeys, p.age, 1, &size);
        // The effect's scale stretches the emitter-space position on each axis.
        const TXVector3 scaled {owner->scale.x * p.position.x, owner->scale.y * p.position.y,
            owner->scale.z * p.position.z};
        // A world-frame particle hangs off its own anchor and stored frame. Any other particle
        // follows the effect's position and matrix each frame, moved and turned by its parent.
        const TXVector3 at = p.worldFrame != nullptr
            ? p.worldFrame->frame.transformPoint(scaled) + p.worldFrame->anchor
            : owner->position + parentOffset
                + parentRotation.transformVector(owner->matrix.transformPoint(scaled));
        r->loadMatrix(m0);
        r->translate(at);
        // Billboards face the camera, or use the emitter's fixed orientation. Other sprites take
        // the particle's or the effect's rotation, then the emitter orientation.
        if (em.flags & TXParticleEmitter::kBillboard) {
            r->multMatrix(
                (em.flags & TXParticleEmitter::kOwnOrientation) ? em.orientation : m_billboard);
        } else {
            if (p.worldFrame != nullptr) {
                r->multMatrix(p.worldFrame->frame);
            } else {
                r->multMatrix(parentRotation);
                r->multMatrix(owner->matrix);
            }
            r->multMatrix(em.orientation);
        }
        // p.angle is in degrees around the sprite's Z axis.
        if (em.flags & TXParticleEmitter::kRandomRotation)
            r->rotate(p.angle, 0.0f, 0.0f, 1.0f);
        float rgb[3] = {255, 255, 255};
        float alpha = 255.0f;
        // A tint replaces the colour keys but not the alpha keys. Both work in 0..255 and are
        // scaled to 0..1 for the batch.
        if (owner->effectFlags & TXRunningParticleEffect::kTint) {
            for (int c = 0; c < 3; ++c)
                rgb[c] = owner->tint[c];
        } else {
            TXParticleEmitter::keyValue(em.colorKeys, p.age, 3, rgb);
        }
        TXParticleEmitter::keyValue(em.alphaKeys, p.age, 1, &alpha);
        m_batch.setColor({rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, alpha / 255.0f});
        if (image >= 0 && d.sprite != nullptr) {
            // Sprite size is scaled by m_fSpriteUnit, e.g. size 64 gives 0.5, and Y is mirrored.
            // The animation index is clamped to 0..254 to fit an unsigned char.
            const float unit = size * m_fSpriteUnit;
            r->scale(unit * owner->scale.x, -unit * owner->scale.y, unit * owner->scale.z);
            d.sprite->setAnimation(static_cast<unsigned char>(std::clamp(image, 0, 254)), 0);
            d.sprite->paintIntoRenderBatch(m_pGraphics, 0.0f, 0.0f, m_batch);
        } else {
            // A square has side size and is centred on the particle. The indices 0, 1, 3, 2 order
            // its corners for a strip, and texturing is turned off only around this draw.
            const float s = size / 2.0f;
            m_square[0] = {-s, s, 0};
            m_square[1] = {-s, -s, 0};
            m_square[2] = {s, -s, 0};
            m_square[3] = {s, s, 0};
            r->disableTexture(0);
            r->enableVertexAttribArray(D::kAttribPosition);
            r->disableVertexAttribArray(D::kAttribColor);
            r->disableVertexAttribArray(D::kAttribTexCoord0);
            r->setVertexAttribPointer(
                D::kAttribPosition, 3, D::kTypeFloat, 12, &m_square[0].x, 0, 0);
            r->drawElements(D::kTriangleStrip, 4, D::kTypeUnsignedByte, m_squareIndices);
            r->enableTexture(0);
        }
    }
    r->setMatrixMode(D::kModel);
    // Restores the saved model matrix and sends whatever the batch still holds.
    r->popMatrix();
    m_batch.flushBatch(1);
}

} // namespace tarnex
