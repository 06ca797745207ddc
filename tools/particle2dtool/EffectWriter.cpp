/*
 * Checks Effect values against the game's limits and then serialises them with the little-endian
 * Out appender: WriteEffect for one effect file, WriteListing for the index of ids and names. Each
 * writer checks everything before it clears `bytes`, so on failure the output vector is left as it
 * was and `error` holds one message. No count is written for shape or effector parameters, so
 * their number must match what the type implies; that is why CheckEmitter compares them with
 * ShapeParamCount and EffectorParamCount.
 */
#include "EffectWriter.h"

#include <cmath>
#include <cstring>

namespace Particle2dTool {
namespace {

class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }
    void u16(unsigned v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    void i32(int v) { put(uint32_t(v), 4); }
    void f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        put(bits, 4);
    }
    void text(const std::string& s)
    {
        // The length goes out as two bytes, low byte first; the name limits checked earlier keep
        // it within 16 bits, for example 300 bytes gives 2C 01.
        put(uint32_t(s.size()), 2);
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }

private:
    // Little-endian: byte i holds bits 8i to 8i+7, so u32(0x01020304) appends 04 03 02 01.
    void put(uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& m_bytes;
};

bool Fail(std::string& error, const std::string& what)
{
    error = what;
    return false;
}

bool Finite(const std::vector<float>& values)
{
    for (float v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool CheckEmitter(const Emitter& e, std::string& error)
{
    const std::string where = "emitter " + std::to_string(e.id) + ": ";
    // Checked first so PutEmitter writes exactly as many shape floats as the type implies; an
    // unknown type gives -1, which no vector size matches.
    if (ShapeParamCount(e.shape.type) != int(e.shape.params.size()))
        return Fail(error, where + "unknown shape or wrong parameter count");
    if (e.images.size() > kMaxImages)
        return Fail(error, where + "more than 12 images");
    for (const std::string& name : e.images) {
        if (name.size() > kMaxImageName)
            return Fail(error, where + "image name longer than 254 bytes");
    }
    if (e.effectors.size() > 0xFFFF)
        return Fail(error, where + "too many effectors");
    for (const Effector& f : e.effectors) {
        if (EffectorParamCount(f.type) != int(f.params.size()) || !Finite(f.params))
            return Fail(error, where + "unknown effector or bad parameters");
    }
    const std::vector<float> fields = {e.spawnInterval, e.spawnSpread, e.onTime, e.onSpread,
        e.offTime, e.offSpread, e.x, e.y, e.rotation, e.rotationSpread, e.lifetime, e.frameRate};
    if (!Finite(fields) || !Finite(e.shape.params))
        return Fail(error, where + "a number is not finite");
    // The game turns seconds into milliseconds, so lifetime × 1000 must stay under the bound; for
    // example 1.2 s becomes 1200.
    if (e.lifetime < 0 || e.lifetime * 1000.0f >= 4294967040.0f)
        return Fail(error, where + "lifetime out of range");
    // A frame rate of 0 means the first image only and skips the check; otherwise the time per
    // image, 1/rate × 1000, is bounded, for example 0.5 frames a second gives 2000.
    if (e.frameRate < 0 || (e.frameRate != 0 && 1.0f / e.frameRate * 1000.0f >= 4294967040.0f))
        return Fail(error, where + "frame rate out of range");
    return true;
}

// The write order is the file layout: id, six timing floats, loops, shape type and its params,
// position, rotation, lifetime and frame rate, then counted image names and counted effectors.
void PutEmitter(Out& out, const Emitter& e)
{
    out.i32(e.id);
    for (float v : {e.spawnInterval, e.spawnSpread, e.onTime, e.onSpread, e.offTime, e.offSpread})
        out.f32(v);
    out.i32(e.loops);
    out.i32(e.shape.type);
    for (float v : e.shape.params)
        out.f32(v);
    for (float v : {e.x, e.y, e.rotation, e.rotationSpread, e.lifetime, e.frameRate})
        out.f32(v);
    out.u16(unsigned(e.images.size()));
    for (const std::string& name : e.images)
        out.text(name);
    out.u16(unsigned(e.effectors.size()));
    for (const Effector& f : e.effectors) {
        out.i32(f.type);
        out.i32(f.id);
        for (float v : f.params)
            out.f32(v);
    }
}

} // namespace

int ShapeParamCount(int type)
{
    static const int kCounts[] = {0, 1, 1, 2};
    return type >= 0 && type < 4 ? kCounts[type] : -1;
}

int EffectorParamCount(int type)
{
    static const int kCounts[] = {2, 4, 4, 4, 4, 2, 1};
    return type >= 0 && type < 7 ? kCounts[type] : -1;
}

bool WriteEffect(const Effect& effect, std::vector<uint8_t>& bytes, std::string& error)
{
    // Counts are written as u16, hence the 0xFFFF limits here and in CheckEmitter.
    if (effect.emitters.size() > 0xFFFF)
        return Fail(error, "too many emitters");
    for (const Emitter& e : effect.emitters) {
        if (!CheckEmitter(e, error))
            return false;
    }
    bytes.clear();
    Out out(bytes);
    out.u16(unsigned(effect.emitters.size()));
    for (const Emitter& e : effect.emitters)
        PutEmitter(out, e);
    return true;
}

bool WriteListing(
    const std::vector<Effect>& effects, std::vector<uint8_t>& bytes, std::string& error)
{
    if (effects.size() > 0xFFFF)
        return Fail(error, "too many effects");
    // One flag per allowed id from 0 to kMaxEffectId, so a repeated id is refused rather than
    // listed twice.
    std::vector<bool> seen(kMaxEffectId + 1, false);
    for (const Effect& effect : effects) {
        if (effect.id < 0 || effect.id > kMaxEffectId)
            return Fail(error, "effect id " + std::to_string(effect.id) + " outside 0 to 20");
        if (seen[size_t(effect.id)])
            return Fail(error, "effect id " + std::to_string(effect.id) + " listed twice");
        seen[size_t(effect.id)] = true;
        if (effect.name.size() > kMaxListedName)
            return Fail(error, "effect name longer than 510 bytes");
    }
    bytes.clear();
    Out out(bytes);
    out.u16(unsigned(effects.size()));
    for (const Effect& effect : effects) {
        // Entries keep the order of `effects`; each id takes four bytes even though it is at most
        // kMaxEffectId.
        out.u32(uint32_t(effect.id));
        out.text(effect.name);
    }
    return true;
}

} // namespace Particle2dTool
