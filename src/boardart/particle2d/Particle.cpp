/*
 * Each particle owns one image control for its whole life; the constructor makes the control and
 * the destructor deletes it. reset returns the particle to pool values. update integrates motion,
 * advances the age, picks the image frame from the age and then pushes scale, alpha, pixel
 * position and rotation to the control. setActiveImageIndex swaps the shown image, and update
 * calls it only when the frame index changes.
 */
#include "boardart/particle2d/Particle.h"

#include "engine/txscreen/TXDeviceInfo.h"
#include "ui/ulvo/UlvoImageControl.h"

namespace {

// Whole milliseconds of a step, truncated; a step that is not a positive
// time of less than 2^32 ms adds nothing.
uint32_t StepMilliseconds(float dt)
{
    const float ms = dt * 1000.0f;
    // 4294967040 is the largest float below 2^32, so the cast cannot overflow. A step of 1/30 s
    // gives 33.33 ms, which becomes 33.
    return ms > 0.0f && ms < 4294967040.0f ? uint32_t(ms) : 0;
}

} // namespace

Particle::Particle()
    : m_pImageControl(new Ulvo::UlvoImageControl(Image()))
{
}

Particle::~Particle()
{
    delete m_pImageControl;
}

void Particle::reset()
{
    m_Position = m_Velocity = m_Acceleration = {0.0f, 0.0f};
    m_fRotation = m_fAngularVelocity = m_fAngularAcceleration = 0.0f;
    m_fScale = 0.0f;
    m_fAlpha = 1.0f;
    m_uFrameTime = 0;
    for (Image& image : m_Images)
        image.reset();
    // Setting the image count to 0 makes update pick index 0 until new images are set.
    m_iImageCount = 0;
    // The control lets go of its image too: nothing in the pool holds one.
    if (m_pImageControl != nullptr)
        m_pImageControl->SetImage(Image());
    // -1 differs from any index update computes, so the first update after a reset always sets the
    // image.
    m_iActiveImageIndex = -1;
    m_fScaleAdjust = 1.0f;
    m_uAge = 0;
}

void Particle::update(float dt)
{
    // The velocity is updated before the position, so the position moves with this step's new
    // velocity.
    m_Velocity.x += m_Acceleration.x * dt;
    m_Velocity.y += m_Acceleration.y * dt;
    m_Position.x += m_Velocity.x * dt;
    m_Position.y += m_Velocity.y * dt;
    // Effectors add acceleration each step, and clearing it here stops their pushes from piling up
    // across steps.
    m_Acceleration = {0.0f, 0.0f};
    m_fAngularVelocity += m_fAngularAcceleration * dt;
    m_fRotation += m_fAngularVelocity * dt;
    m_fAngularAcceleration = 0.0f;
    // Because the age is truncated each step, a 1/30 s step adds 33 ms and the age falls behind
    // real time.
    m_uAge += StepMilliseconds(dt);

    // Without images the index stays 0 (nothing to cycle through).
    const uint32_t index = m_uFrameTime != 0 && m_iImageCount > 0
        ? (m_uAge / m_uFrameTime) % uint32_t(m_iImageCount)
        : 0;
    // With an age of 250, a frame time of 100 and 3 images, the index is 2 % 3 = 2.
    if (int32_t(index) != m_iActiveImageIndex)
        setActiveImageIndex(int32_t(index));

    if (m_pImageControl == nullptr)
        return;
    const float scale = m_fScale * m_fScaleAdjust;
    m_pImageControl->SetScale({scale, scale});
    m_pImageControl->SetAlpha(m_fAlpha);
    // A position of 0.5 on a 1080-pixel-wide screen places the control at x = 540.
    m_pImageControl->SetPosition({m_Position.x * float(tarnex::TXDeviceInfo::s_screenWidth),
        m_Position.y * float(tarnex::TXDeviceInfo::s_screenHeight)});
    m_pImageControl->SetRotation(m_fRotation);
}

void Particle::setActiveImageIndex(int index)
{
    // An index outside the range shows an empty image of size 0 but is still stored.
    const bool shown = index >= 0 && index < m_iImageCount && index < kMaxImages;
    const Image image = shown ? m_Images[index] : Image();
    if (m_pImageControl != nullptr) {
        m_pImageControl->SetImage(image);
        m_pImageControl->SetAnchorType(kAnchorCentre);
        m_pImageControl->SetSize(image ? image->GetSize() : Ulvo::UlvoSize {0.0f, 0.0f});
    }
    m_iActiveImageIndex = index;
}
