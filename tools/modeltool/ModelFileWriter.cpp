/*
 * Turns a Model into the bytes of a TX3D file. Bytes collects little-endian values, and record
 * wraps header and payload bytes in the 12-byte prefix with both sizes computed. Each builder
 * therefore makes its child records first and nests them in its payload, so every size is known
 * before the parent is written. WriteModelFile writes the 26-byte file header, then textures,
 * materials, nodes, skins and animations in that order.
 */
#include "ModelFileWriter.h"

#include <cmath>
#include <cstring>
#include <string>

namespace ModelTool {

namespace {

// Codes written into a stream header's type field.
constexpr uint32_t kTypeUnsignedByte = 3;
constexpr uint32_t kTypeUnsignedShort = 5;
constexpr uint32_t kTypeUnsignedInt = 7;
constexpr uint32_t kTypeFloat = 8;

// Each writer appends low byte first and returns *this so calls chain.
class Bytes {
public:
    Bytes& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    Bytes& u32(uint32_t v)
    {
        return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
    }
    Bytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Bytes& append(const Bytes& b)
    {
        data.insert(data.end(), b.data.begin(), b.data.end());
        return *this;
    }
    std::vector<uint8_t> data;
};

// Prefix (tag, reserved, record size, header size), header fields, payload.
Bytes record(uint32_t tag, const Bytes& header, const Bytes& payload)
{
    // The header size is 12 plus the field bytes, and the record size adds the payload. A text
    // record for "abc" has header 12 and size 16. The u16 after the tag is always 0.
    const auto headerSize = static_cast<uint16_t>(12 + header.data.size());
    Bytes r;
    r.u32(tag).u16(0).u32(static_cast<uint32_t>(headerSize + payload.data.size())).u16(headerSize);
    return r.append(header).append(payload);
}

// The string's bytes plus one NUL, with no header fields.
Bytes text(uint32_t tag, const std::string& s)
{
    Bytes payload;
    for (char c : s)
        payload.u8(static_cast<uint8_t>(c));
    payload.u8(0);
    return record(tag, Bytes {}, payload);
}

// The 14 header bytes match the dump's stream spec.
Bytes stream(uint32_t tag, uint32_t type, uint16_t components, uint32_t stride, uint32_t offset,
    const Bytes& payload)
{
    Bytes h;
    h.u32(type).u16(components).u32(stride).u32(offset);
    return record(tag, h, payload);
}

// The stride is four bytes per component, so positions with 3 components have a stride of 12.
Bytes floatStream(uint32_t tag, const std::vector<float>& values, uint16_t components)
{
    Bytes payload;
    for (float v : values)
        payload.f32(v);
    return stream(tag, kTypeFloat, components, 4u * components, 0, payload);
}

// 12 floats: the four columns without their fourth row.
Bytes& affine(Bytes& b, const Mat4& m)
{
    // Column-major, so this writes m[0..2], m[4..6], m[8..10] and then the translation m[12..14].
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row)
            b.f32(m[static_cast<size_t>(column * 4 + row)]);
    }
    return b;
}

// Maps value / full onto 0..65535, rounded and clamped. A 45 degree cone over 90 gives
// round(32767.5) = 32768; negatives give 0 and anything past full gives 65535.
uint16_t unitScaled(float value, float full)
{
    const float v = std::round(value / full * 65535.0f);
    return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

// The header is 56 bytes: ids, position, scale, rotation and a zero u32. A non-empty name becomes
// a nested text record; the caller picks the tag.
Bytes nodeRecord(const Node& n, uint32_t tag)
{
    Bytes h;
    h.u32(n.localId).u32(n.linkId).u32(n.parentId);
    for (float v : n.position)
        h.f32(v);
    for (float v : n.scale)
        h.f32(v);
    for (float v : n.rotation)
        h.f32(v);
    h.u32(0);
    Bytes payload;
    if (!n.name.empty())
        payload.append(text(0x00800401, n.name));
    return record(tag, h, payload);
}

Bytes meshRecord(const Node& n)
{
    const Mesh& m = n.mesh;
    // 2 whenever the second set has data, else 1 when the first does, else 0.
    const int uvSets = m.uvs[1].empty() ? (m.uvs[0].empty() ? 0 : 1) : 2;
    Bytes h;
    // Faces are counted as indices / 3. Table and data are 0, so the dump finds nested records at
    // the payload's start.
    h.u32(m.vertexCount()).u32(static_cast<uint32_t>(m.faces.size() / 3)).u16(0).u32(0);
    h.u16(static_cast<uint16_t>(uvSets)).u32(m.deformable ? 1 : 0).u32(m.culling).u32(0);
    Bytes payload;
    // Payload order: vertex streams, then the faces stream even when empty, then the mesh's own
    // node record, then one material ref per id.
    payload.append(floatStream(0x00A00C03, m.positions, 3));
    if (!m.normals.empty())
        payload.append(floatStream(0x00A00C04, m.normals, 3));
    if (!m.colors.empty()) {
        Bytes colors;
        for (uint8_t c : m.colors)
            colors.u8(c);
        payload.append(stream(0x00A00C05, kTypeUnsignedByte, 4, 4, 0, colors));
    }
    if (!m.tangents.empty())
        payload.append(floatStream(0x00A00C07, m.tangents, 3));
    for (int set = 0; set < uvSets; ++set)
        payload.append(floatStream(0x00A00C08, m.uvs[set], 2));
    Bytes faces;
    for (uint16_t i : m.faces)
        faces.u16(i);
    payload.append(stream(0x00A00C09, kTypeUnsignedShort, 1, 2, 0, faces));
    payload.append(nodeRecord(n, 0x00A01001));
    for (uint32_t id : m.materials) {
        Bytes ref;
        ref.u32(id);
        payload.append(record(0x00A01802, ref, Bytes {}));
    }
    return record(0x02401403, h, payload);
}

Bytes lightRecord(const Node& n)
{
    const Light& l = n.light;
    Bytes h;
    h.u16(l.type).u8(l.color[0]).u8(l.color[1]).u8(l.color[2]);
    // Intensity is scaled over 1, the cone over 90 and the exponent over 128. The 17 header bytes
    // match the dump's light spec.
    h.u16(unitScaled(l.intensity, 1.0f)).u16(0).u16(unitScaled(l.coneDegrees, 90.0f));
    h.u16(unitScaled(l.exponent, 128.0f)).u32(0);
    return record(0x02402004, h, nodeRecord(n, 0x01101001));
}

Bytes cameraRecord(const Node& n)
{
    Bytes h;
    h.f32(n.camera.nearDistance).f32(n.camera.farDistance).f32(n.camera.halfFovDegrees);
    h.f32(1.0f).u32(0);
    return record(0x02402405, h, nodeRecord(n, 0x01201001));
}

Bytes textureRecord(const Texture& t)
{
    Bytes h;
    h.u32(0).u32(t.id);
    for (int i = 0; i < 5; ++i)
        h.u16(0);
    // The header holds a zero u32, the id and five zero u16; the file name is a nested text
    // record.
    return record(0x02402806, h, text(0x01400402, t.file));
}

Bytes property(uint32_t type, const Bytes& data)
{
    Bytes h;
    h.u32(type);
    return record(0x01802C01, h, data);
}

Bytes materialRecord(const Material& m)
{
    Bytes h;
    h.u32(m.key).u32(m.id).u16(0);
    Bytes payload;
    payload.append(text(0x01A00401, m.name));
    // Each pass becomes a headerless pass record with one property per set value. Type 1 is
    // colour, 3 specular, 4 shininess as f32 and 6 each texture use (u16 unit, u32 texture). Type
    // 8 is blend, written only when nonzero.
    for (const MaterialPass& p : m.passes) {
        Bytes properties;
        auto color = [&](uint32_t type, const std::array<uint8_t, 3>& c) {
            Bytes d;
            d.u8(c[0]).u8(c[1]).u8(c[2]);
            properties.append(property(type, d));
        };
        if (p.hasColor)
            color(1, p.color);
        if (p.hasSpecular)
            color(3, p.specular);
        if (p.hasShininess) {
            Bytes d;
            d.f32(p.shininess);
            properties.append(property(4, d));
        }
        for (const auto& t : p.textures) {
            Bytes d;
            d.u16(t.unit).u32(t.texture);
            properties.append(property(6, d));
        }
        if (p.blend != 0) {
            Bytes d;
            d.u16(p.blend);
            properties.append(property(8, d));
        }
        payload.append(record(0x01A03002, Bytes {}, properties));
    }
    return record(0x02403407, h, payload);
}

Bytes skinRecord(const Skin& s)
{
    // The header is 52 bytes: the mesh link id and 12 pose floats. Each joint record holds its
    // link id, the vertex count and its inverse bind, followed by an index stream and a weight
    // stream.
    Bytes h;
    h.u32(s.meshLinkId);
    affine(h, s.meshPose);
    Bytes joints;
    for (const JointInfluences& j : s.joints) {
        Bytes jh;
        jh.u32(j.jointLinkId).u32(static_cast<uint32_t>(j.vertices.size()));
        affine(jh, j.inverseBind);
        Bytes indices, weights;
        for (uint32_t v : j.vertices)
            indices.u32(v);
        for (float w : j.weights)
            weights.f32(w);
        Bytes streams;
        streams.append(stream(0x02000C01, kTypeUnsignedInt, 1, 4, 0, indices));
        streams.append(stream(0x02000C02, kTypeFloat, 1, 4, 0, weights));
        joints.append(record(0x02204000, jh, streams));
    }
    return record(0x02404409, h, joints);
}

// A channel keeps its keys in its data block; X, Y and Z streams (or the
// one quaternion stream) point into it.
Bytes channel(uint32_t kind, uint32_t frames, const std::vector<float>& keys, int components)
{
    // The keys are packed as floats into the data block that opens the payload, and the header
    // ends with its byte size: 10 frames of 3 keys give 120. The streams carry no bytes. A
    // quaternion gets one 4-component stream; otherwise there are three 1-component streams at
    // offsets 0, 4 and 8 with stride 12.
    Bytes block;
    for (float v : keys)
        block.f32(v);
    Bytes h;
    h.u16(0)
        .u16(0)
        .u16(static_cast<uint16_t>(frames))
        .u32(static_cast<uint32_t>(block.data.size()));
    Bytes payload = block;
    const auto stride = static_cast<uint32_t>(4 * components);
    if (components == 4) {
        payload.append(stream(0x02800C01, kTypeFloat, 4, stride, 0, Bytes {}));
    } else {
        for (uint32_t c = 0; c < 3; ++c)
            payload.append(stream(0x02800C01 + c, kTypeFloat, 1, stride, 4 * c, Bytes {}));
    }
    return record(0x02803C00 | kind, h, payload);
}

Bytes animationRecord(const Animation& a)
{
    Bytes h;
    h.u32(a.frameCount).u32(a.nodeLinkId);
    Bytes channels;
    auto flat3 = [](const std::vector<Vec3>& keys) {
        std::vector<float> out;
        for (const Vec3& k : keys)
            out.insert(out.end(), k.begin(), k.end());
        return out;
    };
    // Channel kinds: 1 translation, 2 rotation with 4 components, 3 scale. Each is written only
    // when it has keys.
    if (!a.translation.empty())
        channels.append(channel(1, a.frameCount, flat3(a.translation), 3));
    if (!a.rotation.empty()) {
        std::vector<float> out;
        for (const Quat& q : a.rotation)
            out.insert(out.end(), q.begin(), q.end());
        channels.append(channel(2, a.frameCount, out, 4));
    }
    if (!a.scale.empty())
        channels.append(channel(3, a.frameCount, flat3(a.scale), 3));
    return record(0x02403808, h, channels);
}

} // namespace

std::vector<uint8_t> WriteModelFile(const Model& model)
{
    Bytes body;
    for (const Texture& t : model.textures)
        body.append(textureRecord(t));
    for (const Material& m : model.materials)
        body.append(materialRecord(m));
    for (const Node& n : model.nodes) {
        switch (n.kind) {
        case Node::Kind::kMesh:
            body.append(meshRecord(n));
            break;
        case Node::Kind::kLight:
            body.append(lightRecord(n));
            break;
        case Node::Kind::kCamera:
            body.append(cameraRecord(n));
            break;
        default:
            body.append(nodeRecord(n, 0x02401001));
            break;
        }
    }
    for (const Skin& s : model.skins)
        body.append(skinRecord(s));
    for (const Animation& a : model.animations)
        body.append(animationRecord(a));
    Bytes file;
    // The header is the magic, a zero u16, version 1 at byte 6, the total at 10, header size 26 at
    // 14, then two zero u32. These are the values the dump checks.
    file.u8('T').u8('X').u8('3').u8('D').u16(0).u32(1);
    file.u32(static_cast<uint32_t>(26 + body.data.size())).u32(26).u32(0).u32(0);
    return file.append(body).data;
}

} // namespace ModelTool
