/*
 * Turns a parsed JSON effect into Effect, Emitter, Shape and Effector values by descending from
 * effect to emitters to each shape and effector list. Each level wraps its object in a Fields
 * reader with a location prefix such as "emitter 1 effector 0". Every reader writes into the one
 * `error` string passed down by reference. A Fields keeps only its own first problem, and callers
 * stop descending once a level has failed, so the message names the first mistake found. Type
 * names become the header's enum values by their position in a name list.
 */
#include "EffectSource.h"

#include <initializer_list>
#include <utility>

namespace Particle2dTool {
namespace {

// Reads the object's fields, remembering the first problem.
class Fields {
public:
    // A non-object is reported at once; `error` is held by reference, so whatever fail() writes
    // lands in the caller's string.
    Fields(const Json::Value& object, std::string where, std::string& error)
        : m_object(object)
        , m_where(std::move(where))
        , m_error(error)
    {
        if (!object.isObject())
            fail("not an object");
    }
    // Every key must be one of `known`.
    void only(std::initializer_list<const char*> known)
    {
        // Skipped for a non-object, which the constructor has already reported.
        if (!m_object.isObject())
            return;
        // Each key is compared by string equality against every allowed name; only the first stray
        // key reaches the message, since fail() keeps the first problem.
        for (const std::string& key : m_object.getMemberNames()) {
            bool found = false;
            for (const char* k : known)
                found = found || key == k;
            if (!found)
                fail("unknown key \"" + key + "\"");
        }
    }
    // A missing key reads as 0 without complaint; a present non-number fails and still reads as 0,
    // so callers can keep filling fields after a failure.
    float number(const char* key)
    {
        const Json::Value& v = m_object[key];
        if (v.isNull())
            return 0.0f;
        if (!v.isNumeric())
            fail(std::string(key) + " is not a number");
        return v.isNumeric() ? v.asFloat() : 0.0f;
    }
    // Like number(), but the value must be a JSON int, so a value such as 1.5 fails and reads as
    // 0.
    int integer(const char* key)
    {
        const Json::Value& v = m_object[key];
        if (v.isNull())
            return 0;
        if (!v.isInt())
            fail(std::string(key) + " is not an integer");
        return v.isInt() ? v.asInt() : 0;
    }
    // Unlike the numeric readers, a missing key is an error here, so every "type" must be given.
    std::string text(const char* key)
    {
        const Json::Value& v = m_object[key];
        if (!v.isString())
            fail(std::string(key) + " is not a string");
        return v.isString() ? v.asString() : std::string();
    }
    // Null passes, so a missing list reads as empty (size 0); any other non-array fails but is
    // still returned.
    const Json::Value& array(const char* key)
    {
        const Json::Value& v = m_object[key];
        if (!v.isNull() && !v.isArray())
            fail(std::string(key) + " is not an array");
        return v;
    }
    const Json::Value& value(const char* key) { return m_object[key]; }
    // Only this reader's first failure writes the message; later ones just keep m_ok false.
    void fail(const std::string& what)
    {
        if (m_ok)
            m_error = m_where + ": " + what;
        m_ok = false;
    }
    bool ok() const { return m_ok; }
    const std::string& where() const { return m_where; }

private:
    const Json::Value& m_object;
    std::string m_where;
    std::string& m_error;
    bool m_ok = true;
};

// The position of `name` in `names`, or -1; the name lists are written in enum order, so "rect"
// gives 3, which is kShapeRect.
template <class T> int IndexOf(const std::string& name, std::initializer_list<T> names)
{
    int i = 0;
    for (const T& n : names) {
        if (name == n)
            return i;
        ++i;
    }
    return -1;
}

bool ReadShape(const Json::Value& json, const std::string& where, Shape& shape, std::string& error)
{
    // The shape's location is the emitter's plus " shape", for example "emitter 0 shape".
    Fields f(json, where + " shape", error);
    f.only({"type", "radius", "width", "height"});
    // A missing or unknown type leaves -1 and fails; "point" leaves params empty, matching its
    // zero parameter count in the writer.
    shape.type = IndexOf(f.text("type"), {"point", "disk", "circle", "rect"});
    if (shape.type < 0)
        f.fail("unknown shape type");
    else if (shape.type == kShapeDisk || shape.type == kShapeCircle)
        shape.params = {f.number("radius")};
    else if (shape.type == kShapeRect)
        shape.params = {f.number("width"), f.number("height")};
    return f.ok();
}

bool ReadEffector(
    const Json::Value& json, const std::string& where, Effector& e, std::string& error)
{
    Fields f(json, where, error);
    // The type is resolved first because the allowed keys depend on it; an unknown type fails in
    // the default case with no key check.
    e.type = IndexOf(f.text("type"),
        {"acceleration", "repel", "attractor", "scale", "alpha", "spawnVelocity", "drag"});
    e.id = f.integer("id");
    switch (e.type) {
    case kEffectorAcceleration:
        f.only({"type", "id", "x", "y"});
        // Parameter order here is the order the writer emits and must match the effector comments
        // in the header.
        e.params = {f.number("x"), f.number("y")};
        break;
    case kEffectorRepel:
    case kEffectorAttractor:
        f.only({"type", "id", "strength", "maxAcceleration", "x", "y"});
        e.params
            = {f.number("strength"), f.number("maxAcceleration"), f.number("x"), f.number("y")};
        break;
    case kEffectorScale:
    case kEffectorAlpha:
        f.only({"type", "id", "startTime", "endTime", "from", "to"});
        e.params = {f.number("startTime"), f.number("endTime"), f.number("from"), f.number("to")};
        break;
    case kEffectorSpawnVelocity:
        f.only({"type", "id", "min", "max"});
        e.params = {f.number("min"), f.number("max")};
        break;
    case kEffectorDrag:
        f.only({"type", "id", "coefficient"});
        e.params = {f.number("coefficient")};
        break;
    default:
        f.fail("unknown effector type");
    }
    return f.ok();
}

bool ReadEmitter(const Json::Value& json, const std::string& where, Emitter& e, std::string& error)
{
    Fields f(json, where, error);
    // "about" is accepted but never read, so it can hold free text.
    f.only({"about", "id", "spawnInterval", "spawnSpread", "onTime", "onSpread", "offTime",
        "offSpread", "loops", "shape", "x", "y", "rotation", "rotationSpread", "lifetime",
        "frameRate", "images", "effectors"});
    e.id = f.integer("id");
    e.spawnInterval = f.number("spawnInterval");
    e.spawnSpread = f.number("spawnSpread");
    e.onTime = f.number("onTime");
    e.onSpread = f.number("onSpread");
    e.offTime = f.number("offTime");
    e.offSpread = f.number("offSpread");
    e.loops = f.integer("loops");
    e.x = f.number("x");
    e.y = f.number("y");
    e.rotation = f.number("rotation");
    e.rotationSpread = f.number("rotationSpread");
    e.lifetime = f.number("lifetime");
    e.frameRate = f.number("frameRate");
    // A non-string name fails and is kept as an empty string, so the list keeps its length.
    for (const Json::Value& image : f.array("images")) {
        if (!image.isString())
            f.fail("an image name is not a string");
        e.images.push_back(image.isString() ? image.asString() : std::string());
    }
    // The shape is read only if everything so far is fine, so ReadShape, which writes the same
    // `error`, never replaces an earlier message.
    if (!f.ok() || !ReadShape(f.value("shape"), where, e.shape, error))
        return false;
    const Json::Value& effectors = f.array("effectors");
    // Each effector is appended before reading so ReadEffector fills it in place; its location
    // counts from 0, for example "emitter 0 effector 2".
    for (Json::ArrayIndex i = 0; f.ok() && i < effectors.size(); ++i) {
        e.effectors.emplace_back();
        if (!ReadEffector(
                effectors[i], where + " effector " + std::to_string(i), e.effectors.back(), error))
            return false;
    }
    return f.ok();
}

} // namespace

bool ReadEffectSource(
    const Json::Value& root, const std::string& name, Effect& effect, std::string& error)
{
    // `name` is stored as given and never taken from the JSON; "about" is allowed here too and
    // ignored.
    Fields f(root, "effect", error);
    f.only({"about", "id", "emitters"});
    effect.id = f.integer("id");
    effect.name = name;
    // Emitter locations count from 0 by array position, not by the emitter's "id".
    const Json::Value& emitters = f.array("emitters");
    for (Json::ArrayIndex i = 0; f.ok() && i < emitters.size(); ++i) {
        effect.emitters.emplace_back();
        if (!ReadEmitter(
                emitters[i], "emitter " + std::to_string(i), effect.emitters.back(), error))
            return false;
    }
    return f.ok();
}

} // namespace Particle2dTool
