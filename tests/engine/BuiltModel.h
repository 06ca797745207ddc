#pragma once
// Model files for the engine tests, written by the model builder from JSON
// sources and read back by the engine.

#include "engine/txfile/TXStream.h"
#include "engine/txmodel/TX3DFile.h"

#include "ModelFileWriter.h"
#include "SourceReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EngineTest {

inline Json::Value ParseJson(const std::string& text)
{
    Json::Value v;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << errors;
    return v;
}

// The file's bytes; empty (with `error` set) when the builder refuses the source.
inline std::vector<uint8_t> BuildModelBytes(const std::string& json, std::string* error = nullptr)
{
    ModelTool::Model model;
    ModelTool::SourceReader reader;
    if (!reader.read(ParseJson(json), ".", model)) {
        if (error != nullptr)
            *error = reader.error();
        return {};
    }
    return ModelTool::WriteModelFile(model);
}

// A model file loaded from bytes it keeps.
struct LoadedModel {
    std::vector<uint8_t> bytes;
    tarnex::TX3DFile file;
};

// Null when the engine refuses the bytes.
inline std::unique_ptr<LoadedModel> LoadModel(std::vector<uint8_t> bytes)
{
    auto loaded = std::make_unique<LoadedModel>();
    loaded->bytes = std::move(bytes);
    tarnex::TXByteStream stream(
        loaded->bytes.data(), static_cast<int>(loaded->bytes.size()), false);
    if (!loaded->file.load(stream))
        return nullptr;
    return loaded;
}

inline std::unique_ptr<LoadedModel> BuildModel(const std::string& json)
{
    return LoadModel(BuildModelBytes(json));
}

// Makes `node` a box mesh of half extents hx, hy, hz centred on the node: four
// vertices a face, each face with its own normal.
inline void MakeBoxMesh(ModelTool::Node& node, float hx, float hy, float hz)
{
    node.kind = ModelTool::Node::Kind::kMesh;
    const float half[3] = {hx, hy, hz};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<uint16_t>(node.mesh.vertexCount());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = sign * half[axis];
                p[u] = c[0] * sign * half[u];
                p[v] = c[1] * half[v];
                n[axis] = sign;
                node.mesh.positions.insert(node.mesh.positions.end(), p, p + 3);
                node.mesh.normals.insert(node.mesh.normals.end(), n, n + 3);
            }
            for (int k : {0, 1, 2, 0, 2, 3})
                node.mesh.faces.push_back(static_cast<uint16_t>(base + k));
        }
    }
}

} // namespace EngineTest
