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

} // namespace EngineTest
