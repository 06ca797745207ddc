/*
 * Checks a JSON particle listing and writes it through one PackWriter: the format version and
 * entry count first, then each effect's id and name in list order. compile resets the writer and
 * error so the object can be reused. It stops at the first bad entry, leaving m_Error with the
 * reason and bytes() holding only what was written before it.
 */
#include "ParticleListingCompiler.h"

namespace {

// Rejects empty names, "." and "..", and any name containing '/'.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

bool ParticleListingCompiler::fail(const std::string& message)
{
    m_Error = message;
    return false;
}

bool ParticleListingCompiler::compile(const Json::Value& source)
{
    m_Writer = PackWriter();
    m_Error.clear();
    if (!source.isObject() || !source["effects"].isArray())
        return fail("an object with an \"effects\" list expected");
    const Json::Value& effects = source["effects"];
    if (effects.size() > 0xffff)
        return fail("effects: more than 65535 entries");
    m_Writer.i16(kFormatVersion);
    m_Writer.i16(static_cast<int>(effects.size()));
    for (const Json::Value& effect : effects) {
        if (!effect.isObject() || !effect["id"].isUInt() || !effect["name"].isString())
            return fail("effects: {\"id\": number, \"name\": text} expected");
        const std::string name = effect["name"].asString();
        if (!isPlainFileName(name))
            return fail("effects: \"" + name + "\" is not a plain file name");
        m_Writer.i32(effect["id"].asUInt());
        if (!m_Writer.str(name, -1))
            return fail("effects: name too long");
    }
    return true;
}
