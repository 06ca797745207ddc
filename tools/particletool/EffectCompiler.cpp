/*
 * Compiles a JSON particle effect into a flat little-endian byte record without field tags, so the
 * write order in each helper is the format. CompileEffect writes a fixed header, then counted
 * lists of forces, planes and emitters, then the blend mode. Each list item is written by force(),
 * plane() or emitter(), which share vec3(), integer() and timing(). A bad value throws a Failure
 * naming its location, such as "emitters[2] colors", and a JSON value of the wrong kind may throw
 * from jsoncpp. CompileEffect catches both, so `bytes` is replaced only after the whole source
 * compiles.
 */
#include "EffectCompiler.h"

#include <cmath>
#include <cstring>
#include <map>

namespace ParticleTool {

namespace {

// Appends values low byte first; u32 is built from two u16 halves, so u32(0x11223344) gives 44 33
// 22 11.
class Writer {
public:
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // The float's bit pattern is copied, not converted, and written like a u32.
    void f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    std::vector<uint8_t> bytes;
};

struct Failure {
    std::string message;
};

// Throws rather than returns, so a deeply nested helper stops the whole compile; only
// CompileEffect catches the Failure.
[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw Failure {where + ": " + what};
}

// A missing vector writes the given defaults; otherwise exactly three numbers are required.
void vec3(Writer& w, const Json::Value& v, const std::string& where, const char* name, float x = 0,
    float y = 0, float z = 0)
{
    const Json::Value& value = v[name];
    if (value.isNull()) {
        w.f32(x), w.f32(y), w.f32(z);
        return;
    }
    if (!value.isArray() || value.size() != 3 || !value[0].isNumeric() || !value[1].isNumeric()
        || !value[2].isNumeric())
        fail(where, std::string("\"") + name + "\" is three numbers");
    for (const Json::Value& c : value)
        w.f32(c.asFloat());
}

// A missing key gives `fallback`. "endless" is accepted only where the range reaches 0xFFFF; it
// becomes -1 when the fallback is negative and 0xFFFF otherwise, so "duration" (fallback -1) gives
// -1 and "count" (fallback 1) gives 0xFFFF. Any other value must be an integer within low to high.
int32_t integer(const Json::Value& v, const char* name, int64_t fallback, int64_t low, int64_t high,
    const std::string& where)
{
    const Json::Value& value = v[name];
    if (value.isNull())
        return static_cast<int32_t>(fallback);
    if (value.isString() && value.asString() == "endless" && high >= 0xFFFF)
        return static_cast<int32_t>(fallback < 0 ? -1 : 0xFFFF);
    if (!value.isIntegral() || value.asInt64() < low || value.asInt64() > high)
        fail(where,
            std::string("\"") + name + "\" is a whole number from " + std::to_string(low) + " to "
                + std::to_string(high));
    return static_cast<int32_t>(value.asInt64());
}

// Start delay, duration ("endless" or ticks), repeat delay, repeat count
// (negative: for ever).
void timing(Writer& w, const Json::Value& v, const std::string& where)
{
    // Numeric ranges stop at 0xFFFE so that 0xFFFF stays free; a "start" of "endless" is rejected
    // because its high bound is below 0xFFFF.
    w.u16(static_cast<uint16_t>(integer(v, "start", 0, 0, 0xFFFE, where)));
    const Json::Value& length = v["length"];
    // A missing length is endless too and is written as 0xFFFF.
    if (length.isNull() || (length.isString() && length.asString() == "endless"))
        w.u16(0xFFFF);
    else
        w.u16(static_cast<uint16_t>(integer(v, "length", 0, 0, 0xFFFE, where)));
    w.u16(static_cast<uint16_t>(integer(v, "repeatDelay", 0, 0, 0xFFFE, where)));
    // Negative repeats wrap into the u16, for example -1 is written as 0xFFFF.
    w.u16(static_cast<uint16_t>(integer(v, "repeats", 0, -32768, 32767, where)));
}

void force(Writer& w, const Json::Value& f, const std::string& where)
{
    static const std::map<std::string, int32_t> types {
        {"attractor", 0}, {"box", 3}, {"constant", 8}};
    // A missing type reads as "" and fails; a type jsoncpp cannot turn into text throws and is
    // reported as a malformed source.
    const auto type = types.find(f["type"].asString());
    if (type == types.end())
        fail(where, "\"type\" is \"attractor\", \"box\" or \"constant\"");
    // Force record: type, A, B, the on-velocity flag as an i32, strength, vector, world as one
    // byte, then timing.
    w.i32(type->second);
    vec3(w, f, where, "a");
    vec3(w, f, where, "b");
    w.i32(f.get("onVelocity", true).asBool() ? 1 : 0);
    w.f32(f.get("strength", 0.0).asFloat());
    vec3(w, f, where, "vector");
    w.u8(f.get("world", false).asBool() ? 1 : 0);
    timing(w, f, where);
}

// A plane keeps particles on one side of a coordinate: point A holds the
// coordinate, point B (non-zero on the axis) lies on the side the particles
// are sent back from.
void plane(Writer& w, const Json::Value& p, const std::string& where)
{
    static const std::map<std::string, int> axes {{"x", 0}, {"y", 1}, {"z", 2}};
    const auto axis = axes.find(p["axis"].asString());
    if (axis == axes.end())
        fail(where, "\"axis\" is \"x\", \"y\" or \"z\"");
    const std::string keep = p.get("keep", "above").asString();
    if (keep != "above" && keep != "below")
        fail(where, "\"keep\" is \"above\" or \"below\"");
    const float at = p.get("at", 0.0).asFloat();
    // B lies one unit past `at` on the side particles are sent back from; if that lands on 0 it
    // moves a second unit, so keep "above" with at 1 gives B = -1 instead of 0.
    float b = keep == "above" ? at - 1.0f : at + 1.0f;
    if (b == 0.0f)
        b = keep == "above" ? at - 2.0f : at + 2.0f;
    // Plane records reuse the force layout with type 2: the on-velocity slot is 0, restitution
    // sits in the strength slot, and the vector and world byte are zero.
    w.i32(2);
    // Only the chosen axis carries a value: axis "y", at 3, keep "above" gives A = (0, 3, 0) and B
    // = (0, 2, 0).
    for (int k = 0; k < 3; ++k)
        w.f32(k == axis->second ? at : 0.0f);
    for (int k = 0; k < 3; ++k)
        w.f32(k == axis->second ? b : 0.0f);
    w.i32(0);
    w.f32(p.get("restitution", 1.0).asFloat());
    w.f32(0), w.f32(0), w.f32(0);
    w.u8(0);
    timing(w, p, where);
}

int32_t easing(const Json::Value& key, const std::string& where)
{
    static const std::map<std::string, int32_t> kinds {
        {"out", 0}, {"in", 1}, {"linear", 2}, {"hold", 3}};
    // With no "ease" a key eases linearly.
    const auto kind = kinds.find(key.get("ease", "linear").asString());
    if (kind == kinds.end())
        fail(where, "\"ease\" is \"out\", \"in\", \"linear\" or \"hold\"");
    return kind->second;
}

// Keys: time in ticks, then the value (`components` whole numbers 0 to 255,
// or one float), then the easing.
void keys(Writer& w, const Json::Value& list, const char* value, int components, bool integers,
    const std::string& where)
{
    // A missing list writes a count of 0 and no keys.
    if (!list.isNull() && !list.isArray())
        fail(where, "keys must be a list");
    w.u32(list.size());
    // Starting at INT32_MIN lets the first key pass; equal times are allowed, and only a
    // decreasing time fails.
    int32_t previous = INT32_MIN;
    for (const Json::Value& k : list) {
        const int32_t time = integer(k, "time", 0, 0, INT32_MAX, where);
        if (time < previous)
            fail(where, "keys must come in time order");
        previous = time;
        w.i32(time);
        const Json::Value& v = k[value];
        if (components == 3 && (!v.isArray() || v.size() != 3))
            fail(where, std::string("\"") + value + "\" is three numbers from 0 to 255");
        for (int c = 0; c < components; ++c) {
            // A single-component value is the key's field itself rather than an array, for example
            // {"time": 0, "alpha": 255}.
            const Json::Value& x = components == 3 ? v[c] : v;
            if (integers) {
                if (!x.isIntegral() || x.asInt() < 0 || x.asInt() > 255)
                    fail(where,
                        std::string("\"") + value + "\" values are whole numbers from 0 to 255");
                // Colour and alpha values take four bytes each even though they lie between 0 and
                // 255.
                w.i32(x.asInt());
            } else {
                if (!x.isNumeric())
                    fail(where, std::string("\"") + value + "\" is a number");
                w.f32(x.asFloat());
            }
        }
        w.i32(easing(k, where));
    }
}

void emitter(Writer& w, const Json::Value& e, const std::string& where)
{
    static const std::map<std::string, int32_t> shapes {
        {"point", 0}, {"line", 1}, {"ring", 4}, {"disc", 5}, {"sphere", 7}};
    static const std::map<std::string, uint32_t> flagBits {{"world", 0x8}, {"billboard", 0x10},
        {"ownOrientation", 0x20}, {"randomRotation", 0x40}, {"randomStartImage", 0x80},
        {"animateImages", 0x100}, {"loopImages", 0x200}, {"dieAfterImages", 0x400}};
    // Shape names map to fixed numbers with gaps between them; a missing shape is a point.
    const auto shape = shapes.find(e.get("shape", "point").asString());
    if (shape == shapes.end())
        fail(where, "\"shape\" is \"point\", \"line\", \"ring\", \"disc\" or \"sphere\"");
    w.i32(shape->second);
    vec3(w, e, where, "a");
    vec3(w, e, where, "b");
    w.i32(integer(e, "period", 0, 0, INT32_MAX, where));
    w.i32(integer(e, "count", 1, 0, INT32_MAX, where));
    uint32_t flags = 0;
    // Flags are OR'd into one mask, so repeating a flag changes nothing; a missing list gives 0.
    for (const Json::Value& f : e["flags"]) {
        const auto bit = flagBits.find(f.asString());
        if (bit == flagBits.end())
            fail(where, "unknown flag \"" + f.asString() + "\"");
        flags |= bit->second;
    }
    w.u32(flags);
    for (const char* maskName : {"forces", "planes"}) {
        uint16_t mask = 0;
        // Each listed number n sets bit n, so [0, 3] gives 0x0009 and a repeated number changes
        // nothing.
        for (const Json::Value& index : e[maskName]) {
            if (!index.isIntegral() || index.asInt() < 0 || index.asInt() > 15)
                fail(where, std::string("\"") + maskName + "\" lists numbers 0 to 15");
            mask = static_cast<uint16_t>(mask | (1u << index.asInt()));
        }
        w.u16(mask);
    }
    // The location suffixes such as " colors" make key errors name their list.
    keys(w, e["colors"], "color", 3, true, where + " colors");
    keys(w, e["alphas"], "alpha", 1, true, where + " alphas");
    vec3(w, e, where, "velocity");
    vec3(w, e, where, "spread");
    // The life defaults to 60 and must be at least 1.
    w.i32(integer(e, "life", 60, 1, INT32_MAX, where));
    // Signed values are cast into the u16, so -1 is written as 0xFFFF.
    w.u16(static_cast<uint16_t>(integer(e, "firstImage", 0, -32768, 32767, where)));
    w.u16(static_cast<uint16_t>(integer(e, "images", 0, 0, 32767, where)));
    w.u16(static_cast<uint16_t>(integer(e, "ticksPerImage", 0, -32768, 32767, where)));
    keys(w, e["sizes"], "size", 1, false, where + " sizes");
    // The orientation's columns are V2, V1 and V0: the default is identity.
    const Json::Value& o = e["orientation"];
    if (!o.isNull() && (!o.isArray() || o.size() != 3))
        fail(where, "\"orientation\" is three vectors V0, V1, V2");
    // Wrapping the three rows in a temporary object lets vec3 apply its checks and per-vector
    // defaults; a missing orientation gives V0 = (0, 0, 1), V1 = (0, 1, 0) and V2 = (1, 0, 0).
    Json::Value vectors;
    vectors["v0"] = o.isNull() ? Json::Value() : o[0];
    vectors["v1"] = o.isNull() ? Json::Value() : o[1];
    vectors["v2"] = o.isNull() ? Json::Value() : o[2];
    vec3(w, vectors, where, "v0", 0, 0, 1);
    vec3(w, vectors, where, "v1", 0, 1, 0);
    vec3(w, vectors, where, "v2", 1, 0, 0);
    // Eight zero bytes sit between the orientation and the timing block.
    for (int i = 0; i < 8; ++i)
        w.u8(0);
    timing(w, e, where);
}

} // namespace

bool CompileEffect(const Json::Value& source, std::vector<uint8_t>& bytes, std::string& error)
{
    try {
        if (!source.isObject())
            fail("source", "must be a JSON object");
        Writer w;
        // The record opens with eight zero bytes, then the duration (missing or "endless" gives
        // -1) and a zero i32.
        for (int i = 0; i < 8; ++i)
            w.u8(0);
        w.i32(integer(source, "duration", -1, -1, INT32_MAX, "duration"));
        w.i32(0);
        const char* lists[3] = {"forces", "planes", "emitters"};
        for (const char* name : lists) {
            const Json::Value& list = source[name];
            if (!list.isNull() && !list.isArray())
                fail(name, "must be a list");
            // Forces and planes are capped at 16; emitters have no limit here.
            if (list.size() > 16 && name != lists[2])
                fail(name, "at most 16");
            // Each list is a u32 count followed by its records, in the order forces, planes,
            // emitters.
            w.u32(list.size());
            for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
                const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
                if (name == lists[0])
                    force(w, list[i], where);
                else if (name == lists[1])
                    plane(w, list[i], where);
                else
                    emitter(w, list[i], where);
            }
        }
        static const std::map<std::string, uint8_t> factors {{"zero", 0}, {"one", 1},
            {"srcColor", 2}, {"oneMinusSrcColor", 3}, {"srcAlpha", 4}, {"oneMinusSrcAlpha", 5},
            {"dstAlpha", 6}, {"oneMinusDstAlpha", 7}, {"dstColor", 8}, {"oneMinusDstColor", 9},
            {"srcAlphaSaturate", 10}};
        const Json::Value& blend = source["blend"];
        // A missing blend or "alpha" writes mode 2, "none" writes mode 0, and an object writes
        // mode 1 followed by the source and destination factor bytes.
        if (blend.isNull() || (blend.isString() && blend.asString() == "alpha")) {
            w.u8(2);
        } else if (blend.isString() && blend.asString() == "none") {
            w.u8(0);
        } else if (blend.isObject()) {
            const auto s = factors.find(blend["source"].asString());
            const auto d = factors.find(blend["destination"].asString());
            if (s == factors.end() || d == factors.end())
                fail("blend", "\"source\" and \"destination\" name blend factors");
            w.u8(1);
            w.u8(s->second);
            w.u8(d->second);
        } else {
            fail("blend", "is \"alpha\", \"none\" or {\"source\": ..., \"destination\": ...}");
        }
        // Reached only when everything has compiled, so `bytes` is untouched on any failure.
        bytes = std::move(w.bytes);
        return true;
    } catch (const Failure& f) {
        error = f.message;
        return false;
    } catch (const Json::Exception& e) {
        // A value of the wrong kind where the format wants text or a number.
        error = std::string("malformed source: ") + e.what();
        return false;
    }
}

} // namespace ParticleTool
