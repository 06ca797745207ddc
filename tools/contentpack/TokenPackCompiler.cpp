/*
 * Walks a token's JSON source in the same order as the binary layout, appending each checked value
 * to one PackWriter and stopping at the first bad field. compile resets the writer and error, then
 * runs head, the reserved number, the token's effects, the walk flag and speed, the skeleton text,
 * models, animations and sounds. The helpers text, flag and count both check and write, so their
 * call order is the byte order. On failure m_Error names the field through the `where` text passed
 * down, and bytes() keeps only what was written before the failure.
 */
#include "TokenPackCompiler.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// A source-side name paired with the 32-bit key written in its place.
struct NamedKey {
    const char* name;
    uint32_t key;
};

const NamedKey kModelKeys[] = {{"near", 0xb89db6f7u}, {"far", 0xc6442f48u}};

const NamedKey kAnimationKeys[] = {
    {"idle", 0x82f59bc2u},
    {"startWalk", 0x8389e7eau},
    {"walk", 0xc27ca70au},
    {"stop", 0xbf1e893au},
    {"win", 0xa7bb8d77u},
    {"lose", 0x0a9fe9e2u},
    {"fidget", 0xf1662567u},
    {"leave", 0x1e301362u},
    {"arrive", 0x48342578u},
    {"levelUp", 0x6066f937u},
    {"levelDown", 0x3614cb50u},
};

const int kMaxNodeName = 47;
const int kMaxFileName = 255;
const int kClassicSounds = 5;
const int kSpeedBoardSounds = 7;

// Linear search of a name table; a non-string or unlisted name returns false and leaves key
// untouched.
template <size_t N> bool keyOf(const NamedKey (&table)[N], const Json::Value& name, uint32_t& key)
{
    if (!name.isString())
        return false;
    for (const NamedKey& entry : table) {
        if (name.asString() == entry.name) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// An id given as a number or as "0x..." text.
bool idOf(const Json::Value& value, uint32_t& id)
{
    if (value.isUInt()) {
        id = value.asUInt();
        return true;
    }
    if (!value.isString())
        return false;
    const std::string text = value.asString();
    char* end = nullptr;
    // Base 0 lets strtoul read decimal, "0x" hex and leading-zero octal, so "0x10" and "16" both
    // give 16.
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
    // The empty check is needed because strtoul on "" leaves end at the terminator. Requiring *end
    // to be '\0' makes trailing text like "12ab" fail, and values over 32 bits are refused.
    if (text.empty() || *end != '\0' || parsed > 0xffffffffu)
        return false;
    id = static_cast<uint32_t>(parsed);
    return true;
}

} // namespace

bool TokenPackCompiler::fail(const std::string& message)
{
    m_Error = message;
    return false;
}

void TokenPackCompiler::f32(double v)
{
    // Narrows to float and writes its bit pattern as one 32-bit word, so 1.5 is stored as
    // 0x3FC00000.
    m_Writer.i32(std::bit_cast<uint32_t>(static_cast<float>(v)));
}

// Writes the string only when the value is a JSON string that fits maxLen. Empty strings pass,
// which lets sounds hold "" entries.
bool TokenPackCompiler::text(const Json::Value& value, int maxLen, const std::string& where)
{
    if (!value.isString())
        return fail(where + ": text expected");
    if (!m_Writer.str(value.asString(), maxLen))
        return fail(where + ": longer than " + std::to_string(maxLen) + " bytes");
    return true;
}

bool TokenPackCompiler::flag(const Json::Value& value, const std::string& where)
{
    if (!value.isBool())
        return fail(where + ": true or false expected");
    m_Writer.u8(value.asBool() ? 1 : 0);
    return true;
}

// Writes the list's length as a 16-bit prefix before any item, so callers must then write exactly
// one record per element.
bool TokenPackCompiler::count(const Json::Value& list, const std::string& where)
{
    if (!list.isArray())
        return fail(where + ": list expected");
    if (list.size() > 0xffff)
        return fail(where + ": more than 65535 entries");
    m_Writer.i16(static_cast<int>(list.size()));
    return true;
}

bool TokenPackCompiler::head(const Json::Value& source)
{
    // The version must fit in 16 bits. The id list that follows accepts numbers or hex text, as
    // idOf reads them.
    if (!source["version"].isUInt() || source["version"].asUInt() > 0xffff)
        return fail("version: 0 to 65535 expected");
    m_Writer.i16(static_cast<int>(source["version"].asUInt()));
    const Json::Value& ids = source["particleEffects"];
    if (!count(ids, "particleEffects"))
        return false;
    for (const Json::Value& value : ids) {
        uint32_t id = 0;
        if (!idOf(value, id))
            return fail("particleEffects: effect id expected");
        m_Writer.i32(id);
    }
    return true;
}

// Used for both the top-level effects and each animation's effects. Each record is an event id, a
// node name of at most 47 bytes, then tint and attach as one byte each.
bool TokenPackCompiler::effects(const Json::Value& list, const std::string& where)
{
    if (!count(list, where))
        return false;
    for (const Json::Value& effect : list) {
        if (!effect.isObject())
            return fail(where + ": object expected");
        uint32_t event = 0;
        if (!idOf(effect["event"], event))
            return fail(where + ": event id expected");
        m_Writer.i32(event);
        if (!text(effect["node"], kMaxNodeName, where + " node"))
            return false;
        // || short-circuits, so attach is neither checked nor written when tint fails.
        if (!flag(effect["tint"], where + " tint") || !flag(effect["attach"], where + " attach"))
            return false;
    }
    return true;
}

bool TokenPackCompiler::models(const Json::Value& list)
{
    if (!count(list, "models"))
        return false;
    for (const Json::Value& model : list) {
        uint32_t key = 0;
        if (!model.isObject())
            return fail("models: object expected");
        if (!keyOf(kModelKeys, model["model"], key))
            return fail("models: \"near\" or \"far\" expected");
        m_Writer.i32(key);
        if (!text(model["label"], kMaxFileName, "models label")
            || !text(model["file"], kMaxFileName, "models file"))
            return false;
        // A zero or negative scale is refused before anything is written for it; f32 then stores
        // it as a float.
        if (!model["scale"].isNumeric() || model["scale"].asDouble() <= 0)
            return fail("models: positive scale expected");
        f32(model["scale"].asDouble());
    }
    return true;
}

bool TokenPackCompiler::animations(const Json::Value& list)
{
    if (!count(list, "animations"))
        return false;
    // Each record is a slot key, a file name, fps as a float, the layer as a 32-bit integer, then
    // a nested counted effect list.
    for (const Json::Value& clip : list) {
        uint32_t key = 0;
        if (!clip.isObject())
            return fail("animations: object expected");
        if (!keyOf(kAnimationKeys, clip["slot"], key))
            return fail("animations: unknown slot");
        m_Writer.i32(key);
        if (!text(clip["file"], kMaxFileName, "animations file"))
            return false;
        if (!clip["fps"].isNumeric() || clip["fps"].asDouble() <= 0)
            return fail("animations: positive fps expected");
        f32(clip["fps"].asDouble());
        if (!clip["layer"].isInt())
            return fail("animations: integer layer expected");
        m_Writer.i32(clip["layer"].asInt());
        if (!effects(clip["effects"], "animation effects"))
            return false;
    }
    return true;
}

bool TokenPackCompiler::sounds(const Json::Value& list, bool speedBoard)
{
    // No count prefix is written, so the number of names is fixed by speedBoard alone: 7 if true,
    // 5 otherwise.
    const unsigned wanted = speedBoard ? kSpeedBoardSounds : kClassicSounds;
    if (!list.isArray() || list.size() != wanted)
        return fail("sounds: " + std::to_string(wanted) + " names expected");
    for (const Json::Value& name : list) {
        if (!text(name, kMaxFileName, "sounds"))
            return false;
    }
    return true;
}

bool TokenPackCompiler::compile(const Json::Value& source, bool speedBoard)
{
    m_Writer = PackWriter();
    m_Error.clear();
    if (!source.isObject())
        return fail("object expected");
    if (!head(source))
        return false;
    // Both numbers are checked up front, but walkSpeed is written only after effects and
    // walkFollowsAnimation, matching the byte layout. Moving either write changes the file format.
    if (!source["reserved"].isNumeric() || !source["walkSpeed"].isNumeric())
        return fail("reserved and walkSpeed: numbers expected");
    f32(source["reserved"].asDouble());
    if (!effects(source["effects"], "effects"))
        return false;
    if (!flag(source["walkFollowsAnimation"], "walkFollowsAnimation"))
        return false;
    f32(source["walkSpeed"].asDouble());
    // The && chain stops at the first failing section, leaving that section's message in m_Error.
    return text(source["skeleton"], kMaxFileName, "skeleton") && models(source["models"])
        && animations(source["animations"]) && sounds(source["sounds"], speedBoard);
}
