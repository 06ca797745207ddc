/*
 * Builds the JSON pieces of model sources and the simple images used as their textures. BoxesMesh
 * turns axis-aligned boxes, each optionally tilted about x, into flat-shaded quads with per-face
 * UVs. The node helpers wrap those meshes, and the camera helpers add a quaternion derived from an
 * eye and a target. The image helpers fill RGBA texel vectors row by row. WriteTexture and
 * WriteJson encode the results and hand them to WriteFileAtomically.
 */
#include "Shapes.h"

#include "BuilderFiles.h"
#include "PvrWriter.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"

#include <cmath>
#include <numbers>

using tarnex::TXMatrix44;
using tarnex::TXVector3;
using tarnex::TXVector4;

// The result is a JSON array of the three components, in order.
Json::Value Vec(const Vec3f& v)
{
    Json::Value out(Json::arrayValue);
    for (float c : v)
        out.append(c);
    return out;
}

Json::Value BoxMesh(const Vec3f& size, const std::string& material)
{
    return BoxesMesh({{{0, 0, 0}, size}}, material);
}

// Each box yields 24 vertices and 12 triangles, so base advances by 24 per box. For a single box,
// face f's corners are vertices 4f to 4f + 3, in the face order of the table.
Json::Value BoxesMesh(const std::vector<Box>& boxes, const std::string& material)
{
    // Each face: normal axis and sign, then its four corners counter-clockwise.
    const float faces[6][4][3] = {
        {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    };
    const float normals[6][3]
        = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Json::Value mesh;
    Json::Value& positions = mesh["positions"] = Json::Value(Json::arrayValue);
    Json::Value& n = mesh["normals"] = Json::Value(Json::arrayValue);
    Json::Value& uv = mesh["uvs"] = Json::Value(Json::arrayValue);
    Json::Value& tris = mesh["faces"] = Json::Value(Json::arrayValue);
    int base = 0;
    for (const Box& box : boxes) {
        // The tilt is applied to both corners and normals before the centre is added, so a box
        // turns about its own centre.
        const float c = std::cos(box.tiltX), s = std::sin(box.tiltX);
        const auto tilt = [c, s](float x, float y, float z) -> Vec3f {
            return {x, c * y - s * z, s * y + c * z};
        };
        for (int f = 0; f < 6; ++f) {
            const Vec3f normal = tilt(normals[f][0], normals[f][1], normals[f][2]);
            for (int k = 0; k < 4; ++k) {
                // Worked example: a box of size {2, 4, 6} centred at {0, 2, 0} with no tilt maps
                // corner (1, -1, 1) to (1, -2, 3), then to (1, 0, 3).
                const Vec3f p = tilt(faces[f][k][0] * box.size[0] / 2,
                    faces[f][k][1] * box.size[1] / 2, faces[f][k][2] * box.size[2] / 2);
                positions.append(
                    Vec({p[0] + box.centre[0], p[1] + box.centre[1], p[2] + box.centre[2]}));
                n.append(Vec(normal));
                Json::Value t(Json::arrayValue);
                t.append(uvs[k][0]);
                t.append(uvs[k][1]);
                uv.append(t);
            }
            // Indices (0, 1, 2) and (0, 2, 3) split each quad along the diagonal from its first
            // corner to its third.
            for (int i : {base, base + 1, base + 2, base, base + 2, base + 3})
                tris.append(i);
            base += 4;
        }
    }
    mesh["material"] = material;
    return mesh;
}

Json::Value GroupNode(const std::string& name, const Vec3f& position, const std::string& parent)
{
    Json::Value node;
    node["name"] = name;
    node["position"] = Vec(position);
    // With an empty parent the key is left out, so the node is a root.
    if (!parent.empty())
        node["parent"] = parent;
    return node;
}

Json::Value BoxNode(const std::string& name, const Vec3f& position, const Vec3f& size,
    const std::string& material, const std::string& parent)
{
    Json::Value node = GroupNode(name, position, parent);
    node["mesh"] = BoxMesh(size, material);
    return node;
}

namespace {

// The components are written in x, y, z, w order.
Json::Value QuaternionOf(const TXMatrix44& frame)
{
    TXVector4 q;
    frame.toQuaternion(q);
    Json::Value out(Json::arrayValue);
    for (float c : {q.x, q.y, q.z, q.w})
        out.append(c);
    return out;
}

TXMatrix44 FrameOf(const Vec3f& eye, const Vec3f& target)
{
    TXVector3 forward
        = TXVector3 {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]}.normalized();
    TXVector3 up {0, 1, 0};
    // When forward lies within about 2.6 degrees of vertical, world y would nearly parallel it and
    // the cross product would collapse, so (0, 0, -1) serves as the up hint instead.
    if (std::fabs(forward.y) > 0.999f)
        up = {0, 0, -1};
    const TXVector3 side = up.cross(forward).normalized();
    // Up is rebuilt from forward and side so that the three axes are orthogonal before the frame
    // is made.
    up = forward.cross(side).normalized();
    return TXMatrix44::fromFrame(forward, up);
}

} // namespace

Json::Value LookRotation(const Vec3f& eye, const Vec3f& target)
{
    return QuaternionOf(FrameOf(eye, target));
}

Json::Value FlightRotation(const Vec3f& eye, const Vec3f& target)
{
    TXMatrix44 y, z;
    y.setRotateY(std::numbers::pi_v<float> / 2);
    z.setRotateZ(-std::numbers::pi_v<float> / 2);
    TXMatrix44 inverse;
    inverse.setInverse(y * z);
    // The look frame is multiplied by the inverse of the y quarter turn times the z minus-quarter
    // turn. Elements 4 to 6 and 8 to 10 of the product are then read as up and forward, and a
    // fresh frame is built from them.
    const TXMatrix44 m = FrameOf(eye, target) * inverse;
    const TXVector3 up {m.m[4], m.m[5], m.m[6]};
    const TXVector3 forward {m.m[8], m.m[9], m.m[10]};
    return QuaternionOf(TXMatrix44::fromFrame(forward.normalized(), up.normalized()));
}

Json::Value CameraNode(const std::string& name, const Vec3f& eye, const Vec3f& target, float fov,
    const std::string& parent)
{
    Json::Value node = GroupNode(name, eye, parent);
    node["rotation"] = LookRotation(eye, target);
    // The near and far planes are fixed at 2 and 2000, while fov is stored as given.
    node["camera"]["near"] = 2.0;
    node["camera"]["far"] = 2000.0;
    node["camera"]["fov"] = fov;
    return node;
}

Json::Value Material(
    const std::string& name, const Vec3f& colour, const std::string& texture, bool alpha)
{
    Json::Value m;
    m["name"] = name;
    m["color"] = Vec(colour);
    // Every material gets the same faint grey specular and shininess 16; texture and blend keys
    // appear only when asked for.
    m["specular"] = Vec({0.1f, 0.1f, 0.1f});
    m["shininess"] = 16;
    if (!texture.empty())
        m["texture"] = texture;
    if (alpha)
        m["blend"] = "alpha";
    return m;
}

namespace {

uint8_t Byte(float v)
{
    // The value is clamped to 0..1 before rounding: 0.5 gives 127.5, which lround makes 128.
    return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

} // namespace

RgbaImage Solid(unsigned size, const Vec3f& colour, float alpha)
{
    RgbaImage image;
    image.width = image.height = size;
    for (unsigned i = 0; i < size * size; ++i) {
        for (float c : colour)
            image.pixels.push_back(Byte(c));
        image.pixels.push_back(Byte(alpha));
    }
    return image;
}

RgbaImage SoftDisc(unsigned size, float strength)
{
    RgbaImage image;
    image.width = image.height = size;
    const float half = float(size) / 2;
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = strength * std::fmax(0.0f, 1.0f - d * d);
            // The disc is black, with alpha falling as 1 - d² from the centre to 0 at d = 1. With
            // size 16 and strength 1, texel (8, 8) has d² ≈ 0.0039, giving alpha 254.
            image.pixels.insert(image.pixels.end(), {0, 0, 0, Byte(a)});
        }
    }
    return image;
}

RgbaImage LightPool(unsigned size, float centre, float rim)
{
    RgbaImage image;
    image.width = image.height = size;
    const float half = float(size) / 2;
    for (unsigned y = 0; y < size; ++y) {
        for (unsigned x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            // The fall is 1 at the centre, 0.5 at the middle of each edge (r² = 1) and 0 at the
            // corners (r² = 2), so the rim value is reached only in the corners.
            const float fall = std::fmax(0.0f, 1.0f - (dx * dx + dy * dy) / 2);
            const uint8_t light = Byte(rim + (centre - rim) * fall);
            image.pixels.insert(image.pixels.end(), {light, light, light, 255});
        }
    }
    return image;
}

RgbaImage Framed(unsigned width, unsigned height, const Vec3f& fill, const Vec3f& frame)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The border width comes from the width alone and applies to both axes: 32 gives 3 texels on
    // each side, while widths under 10 give no border.
    const unsigned border = width / 10;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const bool edge
                = x < border || y < border || x >= width - border || y >= height - border;
            for (float c : edge ? frame : fill)
                image.pixels.push_back(Byte(c));
            image.pixels.push_back(255);
        }
    }
    return image;
}

bool WriteTexture(const std::string& path, const std::vector<RgbaImage>& faces)
{
    PvrOptions options;
    options.mipmaps = true;
    // Mipmaps are always requested, and the result is whatever WriteFileAtomically reports.
    return WriteFileAtomically(path, BuildPvr(faces, options));
}

bool WriteJson(const std::string& path, const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // The output is indented by one space and ends with a newline.
    const std::string text = Json::writeString(builder, value) + "\n";
    return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}
