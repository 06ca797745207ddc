/*
 * Builds the modeltool JSON sources for the pieces: a shared three-joint skeleton, turned figures
 * skinned on it, a flat shadow quad and a pulsing highlight ring. Shapes supplies each profile,
 * stretch, side count and colour, grown and brassed for level 2. FigureSource sweeps the profile
 * into rings of vertices, stitches neighbouring rings into triangles and weights each vertex to
 * the joints by its height through JointWeights. Joints() is rebuilt for every source that needs
 * it, so each file carries the same joint names and link ids.
 */
#include "TokenShapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace TokenModel {

namespace {

// Joints: the root on the board, the body at mid height, the top above it.
// Heights are in board units (a piece stands about 1.6 tall on a 4.1-wide
// square).
constexpr unsigned kRootLink = 1001;
constexpr unsigned kBodyLink = 1002;
constexpr unsigned kTopLink = 1003;
// These are heights above the root, not above the parent; Joints places the top at their
// difference, 1.3 - 0.6 = 0.7 above the body.
constexpr float kBodyHeight = 0.6f;
constexpr float kTopHeight = 1.3f;

// The same number is written as both id and link.
Json::Value Joint(const char* name, unsigned link, const char* parent, float localHeight)
{
    Json::Value n;
    n["name"] = name;
    n["id"] = link;
    n["link"] = link;
    // The root gets no parent key at all, rather than an empty one.
    if (parent != nullptr)
        n["parent"] = parent;
    n["position"] = Vec(0, localHeight, 0);
    return n;
}

Json::Value Joints()
{
    Json::Value nodes(Json::arrayValue);
    nodes.append(Joint("token_root", kRootLink, nullptr, 0));
    nodes.append(Joint("token_body", kBodyLink, "token_root", kBodyHeight));
    nodes.append(Joint("token_top", kTopLink, "token_body", kTopHeight - kBodyHeight));
    return nodes;
}

// Only the name, colour and blend vary between callers; the specular and shininess are the same
// for every material. "none" is used for the opaque figure and "alpha" for the shadow and
// highlight.
Json::Value Colour(const float rgb[3], const std::string& name, const char* blend)
{
    Json::Value m;
    m["name"] = name;
    m["color"] = Vec(rgb[0], rgb[1], rgb[2]);
    m["specular"] = Vec(0.85f, 0.78f, 0.55f); // brass highlights
    m["shininess"] = 24;
    m["blend"] = blend;
    return m;
}

// Weights of the three joints at a height: the foot follows the root, the
// middle the body, the crown the top, blended across the joints' heights.
void JointWeights(float height, float weights[3])
{
    // The three weights always sum to 1. At height 0.6, toBody is 0.5 and toTop is 0, giving 0.5,
    // 0.5 and 0. At height 1.3, toBody is 1 and toTop is 0.5, giving 0, 0.5 and 0.5. Below 0.3
    // everything follows the root, and above 1.45 everything follows the top.
    const float toBody = std::clamp((height - 0.3f) / 0.6f, 0.0f, 1.0f);
    const float toTop = std::clamp((height - 1.15f) / 0.3f, 0.0f, 1.0f);
    weights[0] = 1.0f - toBody;
    weights[1] = toBody * (1.0f - toTop);
    weights[2] = toBody * toTop;
}

// Vertex numbers, three a triangle, as the source's face list.
Json::Value Triangles(std::initializer_list<int> vertices)
{
    // Values are grouped in threes; a trailing one or two values never fill a triple and are
    // dropped.
    Json::Value faces(Json::arrayValue);
    Json::Value t(Json::arrayValue);
    for (const int v : vertices) {
        t.append(v);
        if (t.size() == 3) {
            faces.append(t);
            t = Json::Value(Json::arrayValue);
        }
    }
    return faces;
}

// A node holding a mesh of those vertices and triangles, with averaged
// normals, drawn with the named material.
Json::Value MeshNode(const std::string& name, const Json::Value& positions,
    const Json::Value& faces, const char* material)
{
    // Normals are given as the string "auto" rather than as data.
    Json::Value node;
    node["name"] = name;
    node["mesh"]["positions"] = positions;
    node["mesh"]["faces"] = faces;
    node["mesh"]["normals"] = "auto";
    node["mesh"]["material"] = material;
    return node;
}

} // namespace

Json::Value Vec(float x, float y, float z)
{
    Json::Value v(Json::arrayValue);
    v.append(x);
    v.append(y);
    v.append(z);
    return v;
}

std::vector<Shape> Shapes(bool level2)
{
    // Each entry holds the name, profile, stretchX, stretchZ, sides and colour. Every profile
    // begins and ends at radius 0, so its foot and crown close on a single axis vertex. The kite
    // has 4 sides, so its near and far versions match.
    std::vector<Shape> shapes = {
        {"lantern",
            {{0, 0}, {0.45f, 0}, {0.45f, 0.12f}, {0.3f, 0.2f}, {0.32f, 0.9f}, {0.38f, 1.0f},
                {0.2f, 1.3f}, {0.08f, 1.45f}, {0.12f, 1.6f}, {0, 1.65f}},
            1.0f, 1.0f, 24, {0.85f, 0.35f, 0.22f}},
        {"rowboat",
            {{0, 0.1f}, {0.25f, 0.05f}, {0.38f, 0.35f}, {0.42f, 0.5f}, {0.1f, 0.55f}, {0.06f, 1.2f},
                {0.1f, 1.3f}, {0, 1.35f}},
            0.9f, 2.0f, 24, {0.24f, 0.44f, 0.56f}},
        {"gull",
            {{0, 0}, {0.3f, 0}, {0.1f, 0.15f}, {0.08f, 0.3f}, {0.35f, 0.55f}, {0.42f, 0.8f},
                {0.3f, 1.05f}, {0.22f, 1.25f}, {0.25f, 1.4f}, {0.15f, 1.55f}, {0, 1.6f}},
            0.8f, 1.3f, 24, {0.93f, 0.91f, 0.86f}},
        {"anchor",
            {{0, 0}, {0.5f, 0}, {0.5f, 0.08f}, {0.12f, 0.2f}, {0.1f, 1.2f}, {0.3f, 1.3f},
                {0.3f, 1.38f}, {0.1f, 1.45f}, {0.18f, 1.6f}, {0, 1.7f}},
            1.0f, 0.45f, 24, {0.35f, 0.4f, 0.48f}},
        {"kite", {{0, 0}, {0.08f, 0}, {0.06f, 0.3f}, {0.5f, 0.9f}, {0.3f, 1.5f}, {0, 1.8f}}, 1.0f,
            0.25f, 4, {0.79f, 0.33f, 0.45f}},
        {"compass",
            {{0, 0}, {0.55f, 0}, {0.55f, 0.15f}, {0.5f, 0.2f}, {0.08f, 0.25f}, {0.06f, 0.9f},
                {0.15f, 1.0f}, {0, 1.1f}},
            1.0f, 1.0f, 24, {0.24f, 0.61f, 0.58f}},
    };
    if (level2) {
        // Grown pieces: taller and wider, with a brass finish.
        for (Shape& s : shapes) {
            // The suffix keeps the grown files apart from the base ones written in the same
            // directory.
            s.name += "_level2";
            for (ProfilePoint& p : s.profile) {
                // The joint heights and JointWeights thresholds stay fixed, so a taller figure
                // puts more vertices under the top joint. For example, the lantern's crown moves
                // from 1.65 to 1.98.
                p.radius *= 1.15f;
                p.height *= 1.2f;
            }
            // Each channel is halved and pulled toward a warm tone. The lantern's 0.85, 0.35, 0.22
            // becomes 0.875, 0.525, 0.21.
            s.colour[0] = std::min(1.0f, s.colour[0] * 0.5f + 0.45f);
            s.colour[1] = std::min(1.0f, s.colour[1] * 0.5f + 0.35f);
            s.colour[2] = std::min(1.0f, s.colour[2] * 0.5f + 0.1f);
        }
    }
    return shapes;
}

Json::Value SkeletonSource()
{
    Json::Value source;
    source["nodes"] = Joints();
    return source;
}

Json::Value FigureSource(const Shape& shape, int sides)
{
    // With fewer than three sides a ring would have no area.
    sides = std::max(sides, 3);
    Json::Value positions(Json::arrayValue);
    Json::Value faces(Json::arrayValue);
    std::vector<float> heights;
    // First vertex of each profile point: a ring of `sides` vertices, or one
    // vertex on the axis.
    std::vector<int> first;
    // For the lantern at 24 sides, eight ringed points give 192 vertices and its two axis points
    // one each, 194 in all.
    for (const ProfilePoint& p : shape.profile) {
        first.push_back(static_cast<int>(positions.size()));
        const int count = p.radius > 0 ? sides : 1;
        for (int k = 0; k < count; ++k) {
            // The angle is k/sides of a full turn. The cos part goes to x scaled by stretchX and
            // the sin part to z scaled by stretchZ, so stretching never changes height. heights
            // gets one entry per appended vertex, in the same order, for skinning.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k)
                / static_cast<float>(sides);
            positions.append(Vec(p.radius * std::cos(a) * shape.stretchX, p.height,
                p.radius * std::sin(a) * shape.stretchZ));
            heights.push_back(p.height);
        }
    }
    auto vertex = [&](size_t point, int k) {
        // k % sides wraps k + 1 = sides back to the ring's first vertex; an axis point ignores k.
        return shape.profile[point].radius > 0 ? first[point] + k % sides : first[point];
    };
    auto triangle = [&](int a, int b, int c) {
        // Where one of the two rows is an axis point, two corners coincide and one triangle of the
        // quad is dropped, leaving a fan. For example, if row i is on the axis, vertex(i, k)
        // equals vertex(i, k + 1).
        if (a == b || b == c || a == c)
            return;
        Json::Value t(Json::arrayValue);
        t.append(a);
        t.append(b);
        t.append(c);
        faces.append(t);
    };
    // Each quad between rows i and i+1 at positions k and k+1 is split into two triangles.
    for (size_t i = 0; i + 1 < shape.profile.size(); ++i) {
        for (int k = 0; k < sides; ++k) {
            triangle(vertex(i, k), vertex(i + 1, k), vertex(i, k + 1));
            triangle(vertex(i, k + 1), vertex(i + 1, k), vertex(i + 1, k + 1));
        }
    }

    const std::string meshName = shape.name + "_figure";
    Json::Value source;
    source["materials"].append(Colour(shape.colour, "Enamel", "none"));
    source["nodes"] = Joints();
    Json::Value node = MeshNode(meshName, positions, faces, "Enamel");
    node["mesh"]["deformable"] = true;
    source["nodes"].append(node);

    // A joint lists only the vertices it weights above zero, as index and weight pairs, and a
    // joint with none is left out. The base compass tops out at 1.1, below the 1.15 threshold, so
    // it has no top entry; its level 2 version reaches 1.32 and does.
    const char* joints[3] = {"token_root", "token_body", "token_top"};
    Json::Value skin;
    skin["mesh"] = meshName;
    for (int j = 0; j < 3; ++j) {
        Json::Value joint;
        joint["joint"] = joints[j];
        joint["weights"] = Json::Value(Json::arrayValue);
        for (size_t v = 0; v < heights.size(); ++v) {
            float w[3];
            JointWeights(heights[v], w);
            if (w[j] > 0) {
                Json::Value pair(Json::arrayValue);
                pair.append(static_cast<int>(v));
                pair.append(w[j]);
                joint["weights"].append(pair);
            }
        }
        if (!joint["weights"].empty())
            skin["joints"].append(joint);
    }
    source["skins"].append(skin);
    return source;
}

Json::Value ShadowSource()
{
    // The quad is 1.4 square, centred under the piece.
    const float ink[3] = {0.12f, 0.15f, 0.19f};
    Json::Value source;
    source["materials"].append(Colour(ink, "TokenShadow", "alpha"));
    const float h = 0.7f;
    // The game holds the shadow's node 0.35 above the board's plane; the
    // quad lies just above the board.
    const float y = -0.34f;
    Json::Value positions(Json::arrayValue);
    positions.append(Vec(-h, y, -h));
    positions.append(Vec(h, y, -h));
    positions.append(Vec(h, y, h));
    positions.append(Vec(-h, y, h));
    // The two triangles share the diagonal from vertex 0 to vertex 2.
    Json::Value node
        = MeshNode("token_shadow", positions, Triangles({0, 2, 1, 0, 3, 2}), "TokenShadow");
    Json::Value uvs(Json::arrayValue);
    // The corners follow the order of the positions, so (-h, -h) maps to (0, 0) and (h, h) maps to
    // (1, 1).
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& uv : corners) {
        Json::Value p(Json::arrayValue);
        p.append(uv[0]);
        p.append(uv[1]);
        uvs.append(p);
    }
    node["mesh"]["uvs"] = uvs;
    source["nodes"].append(node);
    return source;
}

Json::Value HighlightSource()
{
    const float paper[3] = {0.96f, 0.94f, 0.89f};
    Json::Value source;
    source["materials"].append(Colour(paper, "TokenHighlight", "alpha"));
    // The named root has no mesh; the ring hangs under it and is the node the pulse scales.
    Json::Value root;
    root["name"] = "token_hili";
    source["nodes"].append(root);

    // A flat ring round the foot of the piece.
    constexpr int kSides = 32;
    Json::Value positions(Json::arrayValue);
    Json::Value faces(Json::arrayValue);
    // Each step adds an inner vertex (radius 0.6) at 2k and an outer one (0.8) at 2k + 1. j wraps,
    // so the last step (k = 31, i = 62) joins back to vertices 0 and 1.
    for (int k = 0; k < kSides; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / kSides;
        positions.append(Vec(0.6f * std::cos(a), 0, 0.6f * std::sin(a)));
        positions.append(Vec(0.8f * std::cos(a), 0, 0.8f * std::sin(a)));
        const int i = 2 * k, j = 2 * ((k + 1) % kSides);
        for (const Json::Value& t : Triangles({i, j, i + 1, i + 1, j, j + 1}))
            faces.append(t);
    }
    Json::Value ring = MeshNode("tokenhili", positions, faces, "TokenHighlight");
    ring["parent"] = "token_hili";
    source["nodes"].append(ring);

    // The pulse: the ring swells and settles once a second.
    Json::Value pulse;
    pulse["node"] = "tokenhili";
    pulse["frames"] = 30;
    // The frames are stored as floats in this table and cast back to int. The scale is a single
    // number.
    const float scales[3][2] = {{0, 1.0f}, {15, 1.15f}, {29, 1.0f}};
    for (const auto& frameScale : scales) {
        Json::Value key;
        key["frame"] = static_cast<int>(frameScale[0]);
        key["scale"] = frameScale[1];
        pulse["keys"].append(key);
    }
    source["animations"].append(pulse);
    return source;
}

} // namespace TokenModel
