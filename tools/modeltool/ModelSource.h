#pragma once
// The model builder's in-memory model: what a readable source describes,
// with every name resolved to the ids the model file uses.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ModelTool {

using Vec3 = std::array<float, 3>;
using Quat = std::array<float, 4>; // x, y, z, w
using Mat4 = std::array<float, 16>; // column-major, translation in 12..14

struct Texture {
    uint32_t id = 0;
    std::string file;
};

struct MaterialPass {
    bool hasColor = false;
    std::array<uint8_t, 3> color {255, 255, 255};
    bool hasSpecular = false;
    std::array<uint8_t, 3> specular {255, 255, 255};
    bool hasShininess = false;
    float shininess = 0.0f;
    struct TextureUse {
        uint16_t unit = 0;
        uint32_t texture = 0;
    };
    std::vector<TextureUse> textures;
    uint16_t blend = 0; // 0 none, 1 alpha blend, 2 additive
};

struct Material {
    uint32_t id = 0;
    uint32_t key = 0;
    std::string name;
    std::vector<MaterialPass> passes;
};

struct Mesh {
    std::vector<float> positions; // 3 a vertex
    std::vector<float> normals; // 3 a vertex, or empty
    std::vector<float> tangents; // 3 a vertex, or empty
    std::vector<uint8_t> colors; // 4 a vertex (r, g, b, a), or empty
    std::vector<float> uvs[2]; // 2 a vertex each, or empty
    std::vector<uint16_t> faces; // 3 a triangle
    std::vector<uint32_t> materials; // material ids
    bool deformable = false;
    uint32_t culling = 1;
    uint32_t vertexCount() const { return static_cast<uint32_t>(positions.size() / 3); }
};

struct Light {
    uint16_t type = 0; // 0 positional, 1 directional
    std::array<uint8_t, 3> color {255, 255, 255};
    float intensity = 1.0f;
    float coneDegrees = 0.0f;
    float exponent = 0.0f;
};

struct Camera {
    float nearDistance = 2.0f;
    float farDistance = 2000.0f;
    float halfFovDegrees = 22.5f;
};

struct Node {
    enum class Kind { kPlain, kMesh, kLight, kCamera };
    Kind kind = Kind::kPlain;
    std::string name;
    uint32_t localId = 0;
    uint32_t linkId = 0;
    uint32_t parentId = 0;
    Vec3 position {0, 0, 0};
    Vec3 scale {1, 1, 1};
    Quat rotation {0, 0, 0, 1};
    Mesh mesh;
    Light light;
    Camera camera;
};

struct JointInfluences {
    uint32_t jointLinkId = 0;
    Mat4 inverseBind {};
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
};

struct Skin {
    uint32_t meshLinkId = 0;
    Mat4 meshPose {};
    std::vector<JointInfluences> joints;
};

// One key of every frame, from frame 0.
struct Animation {
    uint32_t nodeLinkId = 0;
    uint32_t frameCount = 0;
    std::vector<Vec3> translation; // empty: no translation channel
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
};

struct Model {
    std::vector<Texture> textures;
    std::vector<Material> materials;
    std::vector<Node> nodes;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
};

// Small math the builder needs.
Mat4 Identity();
Mat4 Multiply(const Mat4& a, const Mat4& b);
Mat4 FromTransform(const Vec3& position, const Quat& rotation, const Vec3& scale);
// Inverse of a rotation, translation and uniform or axis scale; false when singular.
bool InvertAffine(const Mat4& m, Mat4& out);
Quat FromEulerDegrees(const Vec3& degrees); // about X, then Y, then Z
Quat Slerp(const Quat& a, const Quat& b, float t);

} // namespace ModelTool
