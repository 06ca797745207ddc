#pragma once
// A particle effect definition read from an effect file (".dat"):
// emitters (shapes, rates, timed windows, colour, alpha and size keys over
// a particle's age, images of the sprite sheet), forces and planes, and the
// blending it is drawn with. Times are ticks of the particle system.
//
// File (little-endian): 8 bytes not read; duration (i32, -1 endless); a
// value kept; force count and 57-byte force records; plane count and
// 57-byte plane records; emitter count and emitter records; the blend flags
// byte (0 none, else alpha blending; bit 0: two factor codes follow, 0 to 10
// in GL order). Every count and length is checked against the file.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txrender/TXRendererDefs.h"
#include "engine/txutility/TXRefObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnex {

class TDravo;

// A force (types 0 attractor, 3 box force, 8 constant force) or a plane
// (type 2); both take 57 bytes in the file.
struct TXParticleForce {
    static constexpr uint32_t kRecordSize = 57;
    enum Type : int32_t { kAttractor = 0, kPlane = 2, kBoxForce = 3, kConstantForce = 8 };
    int32_t type = 0;
    TXVector3 a;
    TXVector3 b;
    int32_t actsOnVelocity = 0;
    float strength = 0.0f; // attractor strength; plane restitution
    TXVector3 vector;
    uint8_t worldFrame = 0;
    uint16_t startDelay = 0;
    uint16_t duration = 0xFFFF;
    uint16_t repeatDelay = 0;
    int16_t repeatCount = 0;
};

struct TXParticleKey {
    int32_t time = 0;
    float value[3] = {}; // colour: red, green, blue; alpha and size: one value
    int32_t type = 2; // 0 ease-out, 1 ease-in, 3 hold, other linear
};

class TXParticleEmitter {
public:
    enum Shape : int32_t { kPoint = 0, kLine = 1, kRing = 4, kDisc = 5, kSphere = 7 };
    enum Flags : uint32_t {
        kWorldFrame = 0x8,
        kBillboard = 0x10,
        kOwnOrientation = 0x20,
        kRandomRotation = 0x40,
        kRandomStartImage = 0x80,
        kAnimateImages = 0x100,
        kLoopImages = 0x200,
        kDieAfterImages = 0x400
    };

    // A random point of the shape (shapes without a point give A).
    TXVector3 getPointOnEmitter() const;
    // The value of a key list at an age (components 1 or 3).
    static void keyValue(
        const std::vector<TXParticleKey>& keys, int age, int components, float* out);

    int32_t shape = kPoint;
    TXVector3 a;
    TXVector3 b;
    int32_t period = 0;
    int32_t perEmission = 0;
    uint32_t flags = 0;
    uint16_t forceMask = 0;
    uint16_t planeMask = 0;
    TXVector3 baseVelocity;
    TXVector3 velocitySpread;
    int32_t life = 0;
    int16_t firstImage = 0;
    int16_t imageCount = 0;
    int16_t ticksPerImage = 0;
    std::vector<TXParticleKey> alphaKeys;
    std::vector<TXParticleKey> sizeKeys;
    std::vector<TXParticleKey> colorKeys;
    TXMatrix44 orientation;
    uint16_t startDelay = 0;
    uint16_t duration = 0xFFFF;
    uint16_t repeatDelay = 0;
    int16_t repeatCount = 0;
};

class TXParticleEffect {
public:
    TXParticleEffect() = default;
    ~TXParticleEffect();
    TXParticleEffect(const TXParticleEffect&) = delete;
    TXParticleEffect& operator=(const TXParticleEffect&) = delete;

    // Reads an effect file; false (definition emptied) for a damaged one.
    bool load(const uint8_t* bytes, size_t size);
    void setSprite(TDravo* sprite);
    void clear();

    int32_t duration = 0;
    uint8_t blendFlags = 1;
    TXRendererDefs::BlendFunc source = TXRendererDefs::kBlendSrcAlpha;
    TXRendererDefs::BlendFunc destination = TXRendererDefs::kBlendOneMinusSrcAlpha;
    int32_t spare = 0;
    std::vector<TXParticleEmitter> emitters;
    std::vector<TXParticleForce> forces;
    std::vector<TXParticleForce> planes;
    TDravo* sprite = nullptr; // one reference held
};

} // namespace tarnex
