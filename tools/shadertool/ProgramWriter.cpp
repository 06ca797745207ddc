/*
 * Checks shader components against the size limits of the program file and serializes them. The
 * layout of each component is described in the header: 32-bit words are written little-endian, and
 * texts carry a 16-bit length prefix. UniformTypeOf maps GLSL type names to the type numbers that
 * CheckComponent and BuildProgramFile expect.
 */
#include "ProgramWriter.h"

#include <map>

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const std::string& text)
{
    // The length is cut to 16 bits. CheckComponent's limits of 31 and 255 characters keep every
    // checked text well inside that range.
    const auto n = static_cast<uint16_t>(text.size());
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

int32_t UniformTypeOf(const std::string& glslType)
{
    // Both sampler types share the number of "int". Any name missing from the table, such as a
    // double type, gets -1, which CheckComponent rejects.
    static const std::map<std::string, int32_t> types
        = {{"float", 0}, {"int", 1}, {"sampler2D", 1}, {"bool", 2}, {"vec2", 3}, {"vec3", 4},
            {"vec4", 5}, {"ivec2", 6}, {"ivec3", 7}, {"ivec4", 8}, {"bvec2", 9}, {"bvec3", 10},
            {"bvec4", 11}, {"mat2", 12}, {"mat3", 13}, {"mat4", 14}, {"samplerCube", 1}};
    const auto it = types.find(glslType);
    return it != types.end() ? it->second : -1;
}

bool CheckComponent(const ComponentSource& c, std::string& error)
{
    // Only the first failing check sets error. Because the uniform loop stops as soon as error is
    // non-empty, the caller must pass in an empty string.
    if (c.name.empty() || c.name.size() > kMaxNameLength)
        error = "component name \"" + c.name + "\" must have 1 to 31 characters";
    else if (c.declarationPath.size() > kMaxPathLength || c.entryPath.size() > kMaxPathLength)
        error = c.name + ": GLSL paths may have at most 255 characters";
    else if (c.stage > 1)
        error = c.name + ": stage must be vertex or fragment";
    // Stage 2, which readComponent gives to unknown stage names, has already failed the stage > 1
    // check above.
    for (const UniformSource& u : c.uniforms) {
        if (!error.empty())
            break;
        if (u.name.empty() || u.name.size() > kMaxNameLength)
            error = c.name + ": uniform name \"" + u.name + "\" must have 1 to 31 characters";
        else if (u.type < 0)
            error = c.name + ": uniform " + u.name + " has an unknown type";
    }
    return error.empty();
}

std::vector<uint8_t> BuildProgramFile(const std::vector<ComponentSource>& components)
{
    // The magic tag and version 1 come first, then the component count, ahead of every component.
    std::vector<uint8_t> out = {'T', 'X', 'S', 'P'};
    put32(out, 1);
    put32(out, static_cast<uint32_t>(components.size()));
    for (const ComponentSource& c : components) {
        // The uniform count comes before the component's name, so a reader learns the count first.
        put32(out, static_cast<uint32_t>(c.uniforms.size()));
        putText(out, c.name);
        put32(out, c.stage);
        put32(out, static_cast<uint32_t>(c.sort));
        putText(out, c.declarationPath);
        putText(out, c.entryPath);
        for (const UniformSource& u : c.uniforms) {
            putText(out, u.name);
            put32(out, static_cast<uint32_t>(u.type));
        }
    }
    return out;
}
