// The effect-file readers of ParticleEffectFactory: effect, emitter record,
// shape and effector records.
#include "boardart/particle2d/EffectorTypeAlpha.h"
#include "boardart/particle2d/EffectorTypeAttractor.h"
#include "boardart/particle2d/EffectorTypeDrag.h"
#include "boardart/particle2d/EffectorTypeRandomSpawnVelocity.h"
#include "boardart/particle2d/EffectorTypeRepel.h"
#include "boardart/particle2d/EffectorTypeScale.h"
#include "boardart/particle2d/EffectorTypeUniformAcceleration.h"
#include "boardart/particle2d/EmitterShapeCircle.h"
#include "boardart/particle2d/EmitterShapePoint.h"
#include "boardart/particle2d/EmitterShapeUniformDisk.h"
#include "boardart/particle2d/EmitterShapeUniformRect.h"
#include "boardart/particle2d/ParticleEffect2d.h"
#include "boardart/particle2d/ParticleEffectFactory.h"
#include "boardart/particle2d/ParticleEmitter.h"
#include "boardart/particle2d/ParticleFileReader.h"
#include "core/trace/TracePoint.h"

#include <memory>

namespace {

// The smallest emitter record (no images, no effectors) and effector record.
constexpr size_t kMinEmitterBytes = 64;
// 12 bytes is a drag record: a type, an id and one float. The emitter minimum of 64 is the id, six
// floats, the loop count, a point-shape type, the position, two rotation floats, the lifetime, the
// rate and two 16-bit counts.
constexpr size_t kMinEffectorBytes = 12;
// Milliseconds must fit the 32-bit fields.
constexpr float kMillisecondsLimit = 4294967040.0f;

// Seconds as whole milliseconds, truncated; fails the reader for a time
// below 0 or too long for the field.
uint32_t Milliseconds(ParticleFileReader& in, float ms)
{
    // 1.5 s reaches here as 1500.0 and becomes 1500. The check comes before the cast, because
    // converting an out-of-range float to an unsigned type is undefined, and NaN fails both
    // comparisons.
    return in.check(ms >= 0.0f && ms < kMillisecondsLimit) ? uint32_t(ms) : 0;
}

// Two separate statements fix the read order as x first, then y.
CGPoint Point(ParticleFileReader& in)
{
    const float x = in.f32();
    const float y = in.f32();
    return {x, y};
}

// Start time, end time, start value, end value, in file order.
struct Ramp {
    float values[4];
    // The four floats are read in file order into the array.
    explicit Ramp(ParticleFileReader& in)
    {
        for (float& value : values)
            value = in.f32();
    }
};

} // namespace

ParticleEffect2d* ParticleEffectFactory::readParticleEffect(const uint8_t* bytes, size_t size)
{
    ParticleFileReader in(bytes, size);
    const uint16_t count = in.u16();
    // Claiming more emitters than the bytes left could hold fails the read at once; a count of 3
    // needs at least 192 bytes.
    in.check(size_t(count) * kMinEmitterBytes <= in.remaining());
    auto effect = std::make_unique<ParticleEffect2d>();
    // The loop stops at the first failure; addEmitter ignores the null emitter that a bad record
    // gives.
    for (unsigned i = 0; i < count && in.ok(); ++i)
        effect->addEmitter(readParticleEmitter(in));
    // A failed reader or any trailing bytes give null, and the unique_ptr deletes the partly built
    // effect.
    if (!in.check(in.remaining() == 0)) {
        QORV_TRACE_ERROR("Particle2D", "bad effect file at byte %zu of %zu", in.cursor(), size);
        return nullptr;
    }
    return effect.release();
}

ParticleEmitter* ParticleEffectFactory::readParticleEmitter(ParticleFileReader& in)
{
    // Holding the emitter in a unique_ptr deletes it on the early return.
    auto emitter = std::make_unique<ParticleEmitter>();
    ParticleEmitter& e = *emitter;
    e.m_iId = in.i32();
    e.m_fSpawnInterval = in.f32();
    e.m_fSpawnIntervalSpread = in.f32();
    e.m_fOnTime = in.f32();
    e.m_fOnTimeSpread = in.f32();
    e.m_fOffTime = in.f32();
    e.m_fOffTimeSpread = in.f32();
    // The loop count also sets the loops left, so the emitter starts with its full count.
    e.m_iLoopCount = e.m_iLoopsLeft = in.i32();
    e.setShape(readEmitterShape(in));
    // An unknown shape gives a null shape, which fails the reader here while the fields that
    // follow are still read.
    in.check(e.m_pShape != nullptr);
    e.m_Position = Point(in);
    e.m_fStartRotation = in.f32();
    e.m_fStartRotationSpread = in.f32();
    // A lifetime of 2.5 s becomes 2500 ms, and a negative lifetime fails the reader.
    e.m_uParticleLifetime = Milliseconds(in, in.f32() * 1000.0f);
    const float rate = in.f32();
    // The rate is images per second, so 20 gives 50 ms per image and 0 means no animation.
    e.m_uFrameTime = rate == 0.0f ? 0 : Milliseconds(in, 1.0f / rate * 1000.0f);
    if (!readImageNames(in, e) || !readEffectors(in, e))
        return nullptr;
    return emitter.release();
}

bool ParticleEffectFactory::readImageNames(ParticleFileReader& in, ParticleEmitter& emitter)
{
    const uint16_t count = in.u16();
    // More than 12 names fail at once, before any name is read.
    if (!in.check(count <= kMaxImages))
        return false;
    // The names live in stack buffers of 255 bytes each, one for each image the emitter can take.
    char names[kMaxImages][kMaxImageNameLength + 1];
    const char* pointers[kMaxImages];
    for (unsigned i = 0; i < count; ++i) {
        const int16_t length = in.i16();
        if (!in.check(length >= 0 && length <= kMaxImageNameLength)
            || !in.text(names[i], size_t(length)))
            return false;
        pointers[i] = names[i];
    }
    emitter.setImageNames(pointers, count);
    return true;
}

bool ParticleEffectFactory::readEffectors(ParticleFileReader& in, ParticleEmitter& emitter)
{
    const uint16_t count = in.u16();
    // The same size test as for emitters: each claimed effector needs at least 12 bytes.
    in.check(size_t(count) * kMinEffectorBytes <= in.remaining());
    for (unsigned i = 0; i < count && in.ok(); ++i) {
        ParticleEffector* effector = readParticleEffector(in);
        // A null effector fails the reader, which ends the loop and makes the whole emitter fail.
        if (in.check(effector != nullptr))
            emitter.addEffector(effector);
    }
    return in.ok();
}

EmitterShape* ParticleEffectFactory::readEmitterShape(ParticleFileReader& in)
{
    const int32_t type = in.i32();
    std::unique_ptr<EmitterShape> shape;
    switch (type) {
    case 0:
        shape = std::make_unique<EmitterShapePoint>();
        break;
    case 1:
        shape = std::make_unique<EmitterShapeUniformDisk>(in.f32());
        break;
    case 2:
        shape = std::make_unique<EmitterShapeCircle>(in.f32());
        break;
    case 3: {
        const float width = in.f32();
        const float height = in.f32();
        shape = std::make_unique<EmitterShapeUniformRect>(width, height);
        break;
    }
    default:
        QORV_TRACE_ERROR("Particle2D", "unknown emitter shape %d", int(type));
        return nullptr;
    }
    // If any float read failed, the shape is thrown away and null is returned.
    return in.ok() ? shape.release() : nullptr;
}

ParticleEffector* ParticleEffectFactory::readParticleEffector(ParticleFileReader& in)
{
    const int32_t type = in.i32();
    // The type and id are both read before the switch, so an unknown type leaves the cursor past
    // both.
    const int32_t id = in.i32();
    std::unique_ptr<ParticleEffector> effector;
    switch (type) {
    case 0:
        effector = std::make_unique<EffectorTypeUniformAcceleration>(id, Point(in));
        break;
    case 1:
    // Repel and attractor records share one layout: strength, maximum acceleration and point.
    case 2: {
        const float strength = in.f32();
        const float maxAcceleration = in.f32();
        const CGPoint position = Point(in);
        if (type == 1)
            effector = std::make_unique<EffectorTypeRepel>(id, strength, maxAcceleration, position);
        else
            effector
                = std::make_unique<EffectorTypeAttractor>(id, strength, maxAcceleration, position);
        break;
    }
    // Scale and alpha records share the four-float ramp layout.
    case 3:
    case 4: {
        const Ramp r(in);
        if (type == 3)
            effector = std::make_unique<EffectorTypeScale>(
                id, r.values[0], r.values[1], r.values[2], r.values[3]);
        else
            effector = std::make_unique<EffectorTypeAlpha>(
                id, r.values[0], r.values[1], r.values[2], r.values[3]);
        break;
    }
    case 5: {
        const float minSpeed = in.f32();
        const float maxSpeed = in.f32();
        effector = std::make_unique<EffectorTypeRandomSpawnVelocity>(id, minSpeed, maxSpeed);
        break;
    }
    case 6:
        effector = std::make_unique<EffectorTypeDrag>(id, in.f32());
        break;
    default:
        QORV_TRACE_ERROR("Particle2D", "unknown effector type %d", int(type));
        return nullptr;
    }
    // An effector cut short by the end of the file is deleted and null is returned.
    return in.ok() ? effector.release() : nullptr;
}
