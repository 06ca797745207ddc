#pragma once
// The engine's shader program file: two words (the tag "TXSP" and version
// 1, which the reader skips), the component count, then per component its
// uniform count, name, stage, sort identifier, the bundle paths of its
// declaration and entry GLSL files and its uniforms (name and type). All
// integers little-endian; texts as a 16-bit length and their bytes.

#include <cstdint>
#include <string>
#include <vector>

struct UniformSource {
    std::string name;
    int32_t type = -1;
};

struct ComponentSource {
    std::string name;
    uint32_t stage = 0; // 0 vertex, 1 fragment
    int32_t sort = 0;
    std::string declarationPath;
    std::string entryPath;
    std::vector<UniformSource> uniforms;
};

constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxPathLength = 255;

// The uniform type number of a GLSL type name ("sampler2D" is an int), or -1.
int32_t UniformTypeOf(const std::string& glslType);

// False with the reason when a name or path is too long for the file.
bool CheckComponent(const ComponentSource& component, std::string& error);

std::vector<uint8_t> BuildProgramFile(const std::vector<ComponentSource>& components);
