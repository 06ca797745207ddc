/*
 * Builds model-file bytes by hand for tests: record wraps header fields and a payload in a 12-byte
 * prefix, and the helpers for names, nodes, bounding volumes, vertex streams, meshes and the file
 * header place records inside one another's payloads. Node and Mesh hold the fields a test may
 * change, with defaults for the rest; meshRecord nests a node record under its own tag inside the
 * mesh. Sizes come from the assembled parts, so a test breaks one only by editing bytes
 * afterwards.
 */
#pragma once
// Writes model-file records field by field for the tests, independently of
// the engine's reader: each record is its prefix, its header fields and its
// nested records, with the sizes filled in.

#include "engine/EngineTestSupport.h"

#include <string>
#include <vector>

namespace ModelTest {

using EngineTest::Bytes;

// A record: prefix (tag, reserved, record size, header size), header
// fields, then payload (nested records or data).
inline Bytes record(uint32_t tag, const Bytes& header, const Bytes& payload)
{
    Bytes r;
    // The prefix is 4 + 2 + 4 + 2 = 12 bytes; the header size covers the prefix and the header
    // fields, and the record size adds the payload. An empty header with "Die" and its terminator
    // gives 12 and 16.
    const auto headerSize = static_cast<uint16_t>(12 + header.size());
    r.u32(tag).u16(0).u32(static_cast<uint32_t>(headerSize + payload.size())).u16(headerSize);
    return r.raw(header.data()).raw(payload.data());
}

// Without the terminator a test can write a name the reader must refuse, such as an empty payload.
inline Bytes nameChunk(uint32_t tag, const std::string& text, bool withTerminator = true)
{
    Bytes payload;
    payload.text(text);
    if (withTerminator)
        payload.u8(0);
    return record(tag, Bytes {}, payload);
}

struct Node {
    uint32_t localId = 1;
    uint32_t linkId = 0;
    uint32_t parentId = 0;
    float t[3] = {0, 0, 0};
    float s[3] = {1, 1, 1};
    float q[4] = {0, 0, 0, 1};
    std::string name;
    Bytes extra; // further sub-records
};

// The header is three ids, translation, scale, rotation quaternion and a zero word, 56 bytes in
// all; meshes pass their own tag for the nested node.
inline Bytes nodeRecord(const Node& n, uint32_t tag = 0x02401001)
{
    Bytes h;
    h.u32(n.localId).u32(n.linkId).u32(n.parentId);
    for (float v : n.t)
        h.f32(v);
    for (float v : n.s)
        h.f32(v);
    for (float v : n.q)
        h.f32(v);
    h.u32(0);
    Bytes payload;
    // An empty name writes no name chunk, and the node then reads back with a null name.
    if (!n.name.empty())
        payload.raw(nameChunk(0x00800401, n.name).data());
    payload.raw(n.extra.data());
    return record(tag, h, payload);
}

inline Bytes boundingVolume(uint16_t type, const std::vector<float>& parameters)
{
    Bytes h;
    h.u16(type);
    // A fixed header: the type, then seven floats, all zero but the last, which is 1.
    for (int i = 0; i < 7; ++i)
        h.f32(i == 6 ? 1.0f : 0.0f);
    Bytes payload;
    for (float p : parameters)
        payload.f32(p);
    return record(0x00800802, h, payload);
}

// A vertex stream with its own payload.
inline Bytes vertexData(
    uint32_t tag, uint32_t type, uint16_t components, uint32_t stride, const Bytes& payload)
{
    Bytes h;
    // The stream header is type, components per vertex, stride in bytes and a zero word.
    h.u32(type).u16(components).u32(stride).u32(0);
    return record(tag, h, payload);
}

inline Bytes floats(const std::vector<float>& values)
{
    Bytes b;
    for (float v : values)
        b.f32(v);
    return b;
}

inline Bytes file(const std::vector<Bytes>& records)
{
    Bytes body;
    for (const Bytes& r : records)
        body.raw(r.data());
    Bytes f;
    // Magic 4 + reserved 2 + version 4 + total size 4 + header size 4 + two zero words 8 = 26
    // bytes; the total size includes the body.
    f.text("TX3D").u16(0).u32(1).u32(static_cast<uint32_t>(26 + body.size())).u32(26).u32(0).u32(0);
    return f.raw(body.data());
}

struct Mesh {
    Node node;
    std::vector<float> positions; // x, y, z per vertex
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<uint16_t> faces;
    uint32_t flags = 0;
    uint32_t culling = 1;
    std::vector<uint32_t> materials;
};

inline Bytes meshRecord(const Mesh& m)
{
    // Vertex and face counts come from the array lengths, three floats per vertex and three
    // indices per face.
    const auto vertices = static_cast<uint32_t>(m.positions.size() / 3);
    Bytes h;
    h.u32(vertices)
        .u32(static_cast<uint32_t>(m.faces.size() / 3))
        .u16(0)
        .u32(0)
        .u16(m.uvs.empty() ? 0 : 1)
        .u32(m.flags)
        .u32(m.culling)
        .u32(0);
    Bytes payload;
    // Positions and normals are 3 floats with stride 12, UVs 2 floats with stride 8, faces one u16
    // per index with stride 2.
    payload.raw(vertexData(0x00A00C03, 8, 3, 12, floats(m.positions)).data());
    if (!m.normals.empty())
        payload.raw(vertexData(0x00A00C04, 8, 3, 12, floats(m.normals)).data());
    if (!m.uvs.empty())
        payload.raw(vertexData(0x00A00C08, 8, 2, 8, floats(m.uvs)).data());
    Bytes faces;
    for (uint16_t i : m.faces)
        faces.u16(i);
    payload.raw(vertexData(0x00A00C09, 5, 1, 2, faces).data());
    payload.raw(nodeRecord(m.node, 0x00A01001).data());
    for (uint32_t id : m.materials) {
        Bytes ref;
        ref.u32(id);
        // Each material luid goes in a record that has only a header.
        payload.raw(record(0x00A01802, ref, Bytes {}).data());
    }
    return record(0x02401403, h, payload);
}

} // namespace ModelTest
