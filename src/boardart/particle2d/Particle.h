#pragma once
// One 2-D particle: a point moved by its velocity and acceleration, turned,
// scaled and faded, and drawn by an image control of its own that the
// emitter hangs under its parent control. Positions are in screen units (x
// in screen widths, y in screen heights) relative to that parent; the
// control is placed at the position times the screen size in pixels.
//
// A particle is a node of an intrusive list: it lives either in the pool's
// free list or in one emitter's live list. Its control is made with it and
// survives every reuse. Main thread only.

#include "core/com/AutoRefCount.h"
#include "engine/txutility/TXLinkedList.h"
#include "objects/runtime/CGGeometry.h"
#include "ui/ulvo/IUlvoImageClass.h"

#include <cstdint>

namespace Ulvo {
class UlvoImageControl;
}

class Particle : public tarnex::TXLinkedList::Node {
public:
    using Image = Qorv::COM::AutoRefCount<Ulvo::IUlvoImageClass>;
    static constexpr int kMaxImages = 12;
    // The screen-fit factor's base (see ParticleEmitter).
    static constexpr float kScaleAdjust = 2.0f;
    // Anchor flags of the control: horizontal and vertical centre.
    static constexpr unsigned char kAnchorCentre = 18;

    // What an emitter asks the pool for.
    struct Init {
        CGPoint position = {0.0f, 0.0f};
        float rotation = 0.0f;
        float scale = 1.0f;
        uint32_t frameTime = 0; // milliseconds per image; 0: no animation
        unsigned char byName = 0; // `images` points to names (const char*), else to Images
        int32_t imageCount = 0;
        const void* images = nullptr;
    };

    // Makes the image control (with no image) from the default allocator;
    // a particle whose control could not be made moves without showing.
    Particle();
    // Destroys the control, which leaves its parent first.
    ~Particle() override;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    // One simulation step of dt seconds; then the control follows.
    void update(float dt);
    // Shows image `index`, centred on the position and sized to the image;
    // an index outside the images shows nothing.
    void setActiveImageIndex(int index);
    // Back to the values of a particle in the pool: images released, also
    // by the control, which is kept.
    void reset();

    Ulvo::UlvoImageControl* getImageControl() const { return m_pImageControl; }

    CGPoint m_Position = {0.0f, 0.0f};
    CGPoint m_Velocity = {0.0f, 0.0f};
    CGPoint m_Acceleration = {0.0f, 0.0f}; // cleared by every step
    float m_fRotation = 0.0f;
    float m_fAngularVelocity = 0.0f;
    float m_fAngularAcceleration = 0.0f; // cleared by every step
    float m_fScale = 0.0f;
    float m_fAlpha = 1.0f;
    uint32_t m_uFrameTime = 0;
    Image m_Images[kMaxImages];
    int32_t m_iImageCount = 0;
    int32_t m_iActiveImageIndex = -1;
    float m_fScaleAdjust = 1.0f;
    uint32_t m_uAge = 0; // milliseconds since the particle was handed out

private:
    Ulvo::UlvoImageControl* m_pImageControl;
};
