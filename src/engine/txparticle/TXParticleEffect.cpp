/*
 * Parses a particle effect file through a bounds-checked little-endian reader and evaluates
 * emitter shapes and key curves. load reads, in order, the header values, the force and plane
 * lists, the emitters with their key lists and the blend settings. Each count is checked against
 * the remaining bytes before its vector is sized. Any failed read empties the definition through
 * clear, which also restores the default alpha blending; getPointOnEmitter and keyValue only use
 * loaded data.
 */
#include "engine/txparticle/TXParticleEffect.h"

#include "engine/tx2d/TDravo.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarnex {

namespace {

// The smallest emitter record: no keys.
constexpr size_t kMinEmitterBytes = 142;

// Little-endian reads that fail past the end.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size)
        : m_p(bytes)
        , m_size(size)
    {
    }
    bool skip(size_t n)
    {
        // m_at never exceeds m_size, so m_size - m_at cannot wrap.
        if (n > m_size - m_at)
            return false;
        m_at += n;
        return true;
    }
    bool u8(uint8_t& v) { return take(&v, 1); }
    bool u16(uint16_t& v)
    {
        uint8_t b[2];
        if (!take(b, 2))
            return false;
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool i16(int16_t& v)
    {
        uint16_t u;
        if (!u16(u))
            return false;
        v = static_cast<int16_t>(u);
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint8_t b[4];
        if (!take(b, 4))
            return false;
        // The top byte is widened first so shifting it by 24 cannot overflow a signed int.
        v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool i32(int32_t& v)
    {
        uint32_t u;
        if (!u32(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool f32(float& v)
    {
        uint32_t u;
        if (!u32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool vec(TXVector3& v) { return f32(v.x) && f32(v.y) && f32(v.z); }
    // A count of records of `bytes` each that the rest of the file can hold.
    bool count(uint32_t& n, size_t bytes)
    {
        // A count that could not fit even at bytes per record is rejected before any resize: with
        // 100 bytes left and 57-byte records, at most 1 is accepted.
        return u32(n) && (bytes == 0 || n <= (m_size - m_at) / bytes);
    }

private:
    bool take(void* out, size_t n)
    {
        if (n > m_size - m_at)
            return false;
        std::memcpy(out, m_p + m_at, n);
        m_at += n;
        return true;
    }
    const uint8_t* m_p;
    size_t m_size;
    size_t m_at = 0;
};

bool readForce(Reader& r, TXParticleForce& f)
{
    // 57 bytes: type 4, two points 24, flag 4, strength 4, vector 12, frame byte 1 and four 16-bit
    // timing values 8.
    return r.i32(f.type) && r.vec(f.a) && r.vec(f.b) && r.i32(f.actsOnVelocity) && r.f32(f.strength)
        && r.vec(f.vector) && r.u8(f.worldFrame) && r.u16(f.startDelay) && r.u16(f.duration)
        && r.u16(f.repeatDelay) && r.i16(f.repeatCount);
}

bool readKeys(Reader& r, std::vector<TXParticleKey>& keys, int components, bool integers)
{
    uint32_t n = 0;
    // Each key takes 8 + 4 per component bytes (time, type, values): 20 for colour keys, 12 for
    // alpha and size.
    if (!r.count(n, 8 + 4 * static_cast<size_t>(components)))
        return false;
    keys.resize(n);
    for (TXParticleKey& k : keys) {
        if (!r.i32(k.time))
            return false;
        for (int c = 0; c < components; ++c) {
            if (integers) {
                int32_t v = 0;
                if (!r.i32(v))
                    return false;
                // Integer key values are converted to floats.
                k.value[c] = static_cast<float>(v);
            } else if (!r.f32(k.value[c])) {
                return false;
            }
        }
        if (!r.i32(k.type))
            return false;
    }
    return true;
}

bool readEmitter(Reader& r, TXParticleEmitter& e)
{
    TXVector3 v0, v1, v2;
    if (!(r.i32(e.shape) && r.vec(e.a) && r.vec(e.b) && r.i32(e.period) && r.i32(e.perEmission)
            && r.u32(e.flags) && r.u16(e.forceMask) && r.u16(e.planeMask)
            && readKeys(r, e.colorKeys, 3, true) && readKeys(r, e.alphaKeys, 1, true)
            && r.vec(e.baseVelocity) && r.vec(e.velocitySpread) && r.i32(e.life)
            && r.i16(e.firstImage) && r.i16(e.imageCount) && r.i16(e.ticksPerImage)
            && readKeys(r, e.sizeKeys, 1, false) && r.vec(v0) && r.vec(v1) && r.vec(v2) && r.skip(8)
            && r.u16(e.startDelay) && r.u16(e.duration) && r.u16(e.repeatDelay)
            && r.i16(e.repeatCount)))
        return false;
    e.orientation.setIdentity();
    // The three vectors read are stored in reverse, the third as column 0, leaving the rest of the
    // identity.
    const TXVector3 columns[3] = {v2, v1, v0};
    for (int c = 0; c < 3; ++c) {
        e.orientation.m[c * 4 + 0] = columns[c].x;
        e.orientation.m[c * 4 + 1] = columns[c].y;
        e.orientation.m[c * 4 + 2] = columns[c].z;
    }
    // A negative per-emission count or an image count below 0 makes no sense.
    return e.perEmission >= 0 && e.imageCount >= 0;
}

bool blendFactor(uint8_t code, TXRendererDefs::BlendFunc& out)
{
    static const TXRendererDefs::BlendFunc map[11]
        = {TXRendererDefs::kBlendZero, TXRendererDefs::kBlendOne, TXRendererDefs::kBlendSrcColor,
            TXRendererDefs::kBlendOneMinusSrcColor, TXRendererDefs::kBlendSrcAlpha,
            TXRendererDefs::kBlendOneMinusSrcAlpha, TXRendererDefs::kBlendDstAlpha,
            TXRendererDefs::kBlendOneMinusDstAlpha, TXRendererDefs::kBlendDstColor,
            TXRendererDefs::kBlendOneMinusDstColor, TXRendererDefs::kBlendSrcAlphaSaturate};
    // Codes above 10 fail the load instead of indexing past the table.
    if (code > 10)
        return false;
    out = map[code];
    return true;
}

} // namespace

TXParticleEffect::~TXParticleEffect()
{
    setSprite(nullptr);
}

void TXParticleEffect::setSprite(TDravo* s)
{
    // Taking the new reference before dropping the old one keeps the sprite alive when the same
    // sprite is set again.
    if (s != nullptr)
        s->addRef();
    if (sprite != nullptr)
        sprite->release();
    sprite = s;
}

void TXParticleEffect::clear()
{
    duration = 0;
    blendFlags = 1;
    source = TXRendererDefs::kBlendSrcAlpha;
    destination = TXRendererDefs::kBlendOneMinusSrcAlpha;
    spare = 0;
    emitters.clear();
    forces.clear();
    planes.clear();
}

bool TXParticleEffect::load(const uint8_t* bytes, size_t size)
{
    clear();
    if (bytes == nullptr)
        return false;
    Reader r(bytes, size);
    uint32_t forceCount = 0, planeCount = 0, emitterCount = 0;
    bool ok = r.skip(8) && r.i32(duration) && r.i32(spare)
        && r.count(forceCount, TXParticleForce::kRecordSize);
    // Vectors are sized only when the count passed; once ok turns false, && skips every later
    // read.
    forces.resize(ok ? forceCount : 0);
    for (TXParticleForce& f : forces)
        ok = ok && readForce(r, f);
    ok = ok && r.count(planeCount, TXParticleForce::kRecordSize);
    planes.resize(ok ? planeCount : 0);
    for (TXParticleForce& p : planes)
        ok = ok && readForce(r, p);
    // 142 is an emitter with three empty key lists: 44 bytes of shape, points, rates and masks, 8
    // of colour and alpha counts, 28 of velocities and life, 6 of image fields, 4 of size count,
    // 36 of vectors, 8 skipped and 8 of timing.
    ok = ok && r.count(emitterCount, kMinEmitterBytes);
    emitters.resize(ok ? emitterCount : 0);
    for (TXParticleEmitter& e : emitters)
        ok = ok && readEmitter(r, e);
    ok = ok && r.u8(blendFlags);
    // Only bit 0 announces factor codes; otherwise source and destination keep the defaults set by
    // clear.
    if (ok && (blendFlags & 1)) {
        uint8_t s = 0, d = 0;
        ok = r.u8(s) && r.u8(d) && blendFactor(s, source) && blendFactor(d, destination);
    }
    // A partly read effect is never kept.
    if (!ok)
        clear();
    return ok;
}

TXVector3 TXParticleEmitter::getPointOnEmitter() const
{
    constexpr float kTwoPi = 6.2831855f;
    const float radius = b.length();
    switch (shape) {
    case kLine: {
        const float t = static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f;
        // t weights a and 1 - t weights b, so the point lies on the segment between them.
        return a * t + b * (1.0f - t);
    }
    case kRing:
    case kDisc: {
        const float angle = static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f * kTwoPi;
        const float r = shape == kDisc
            ? static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f * radius
            : radius;
        // Ring points lie at distance |b| from a in the plane through a parallel to x and z; disc
        // points use a random fraction of that radius.
        return {a.x + std::cos(angle) * r, a.y, a.z + std::sin(angle) * r};
    }
    case kSphere: {
        const float phi = static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f * kTwoPi;
        const float theta = static_cast<float>(TXUtil::randomInt(1000)) / 1000.0f * kTwoPi;
        return a
            + TXVector3 {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                  std::cos(theta)}
            * radius;
    }
    default:
        return a;
    }
}

void TXParticleEmitter::keyValue(
    const std::vector<TXParticleKey>& keys, int age, int components, float* out)
{
    // An empty list gives zero for every component.
    if (keys.empty()) {
        for (int c = 0; c < components; ++c)
            out[c] = 0.0f;
        return;
    }
    size_t i = 0;
    // i ends at the last key whose successor is not earlier than age; times 0, 10, 20 and age 15
    // give i = 1.
    while (i + 1 < keys.size() && keys[i + 1].time < age)
        ++i;
    // Ages at or before the first key take its value; ages past the last key take the last value.
    if (i + 1 >= keys.size() || age <= keys[0].time) {
        const TXParticleKey& k = age <= keys[0].time ? keys[0] : keys.back();
        for (int c = 0; c < components; ++c)
            out[c] = k.value[c];
        return;
    }
    const TXParticleKey& k0 = keys[i];
    const TXParticleKey& k1 = keys[i + 1];
    // Key times come from the file: differences are taken in 64 bits.
    const auto span = static_cast<float>(static_cast<int64_t>(k1.time) - k0.time);
    // Continuing the example, u = (15 - 10) / 10 = 0.5; a zero or negative span, possible with
    // unsorted file keys, gives u = 1.
    const float u
        = span > 0.0f ? static_cast<float>(static_cast<int64_t>(age) - k0.time) / span : 1.0f;
    float f;
    switch (k0.type) {
    case 0:
        // At u = 0.5 this gives 0.833; both curves map 0 to 0 and 1 to 1.
        f = 5.0f * u / (1.0f + 4.0f * u);
        break;
    case 1:
        // At u = 0.5 this gives 0.167.
        f = u / (5.0f - 4.0f * u);
        break;
    case 3:
        // Hold keeps k0's value across the whole interval.
        f = 0.0f;
        break;
    default:
        f = u;
        break;
    }
    for (int c = 0; c < components; ++c)
        out[c] = k0.value[c] + f * (k1.value[c] - k0.value[c]);
}

} // namespace tarnex
