// tokenmodel SOURCES_DIR
// Writes the model sources of the playing pieces as modeltool JSON into
// SOURCES_DIR: for each piece and its grown speed-board version
// "<piece>_skeleton", "<piece>_near", "<piece>_far" and one "<piece>_<clip>"
// per clip; then "token_shadow" and "token_hili".

#include "BuilderFiles.h"
#include "TokenShapes.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Empty indentation writes the JSON without line breaks. On failure the path is reported and false
// is returned, so the caller can carry on with the other files.
bool Write(const std::string& directory, const std::string& name, const Json::Value& source)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, source);
    const std::string path = directory + "/" + name + ".json";
    if (!WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()))) {
        std::cerr << "tokenmodel: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, apart from the 1 used for write failures.
    if (argc != 2) {
        std::cerr << "usage: tokenmodel SOURCES_DIR\n";
        return 2;
    }
    const std::string directory = argv[1];
    std::error_code error;
    // This error_code overload does not throw; a directory that cannot be made shows up later as
    // failed writes.
    std::filesystem::create_directories(directory, error);
    bool ok = true;
    // Write comes before && ok so it still runs after an earlier failure. Every file is attempted,
    // and any failure turns the exit code to 1.
    for (const bool level2 : {false, true}) {
        for (const TokenModel::Shape& shape : TokenModel::Shapes(level2)) {
            ok = Write(directory, shape.name + "_skeleton", TokenModel::SkeletonSource()) && ok;
            ok = Write(
                     directory, shape.name + "_near", TokenModel::FigureSource(shape, shape.sides))
                && ok;
            // The far version is capped at 8 sides; a shape with fewer, such as the 4-sided kite,
            // keeps its own count.
            ok = Write(directory, shape.name + "_far",
                     TokenModel::FigureSource(shape, shape.sides > 8 ? 8 : shape.sides))
                && ok;
            for (const std::string& clip : TokenModel::ClipNames())
                ok = Write(directory, shape.name + "_" + clip, TokenModel::ClipSource(clip)) && ok;
        }
    }
    ok = Write(directory, "token_shadow", TokenModel::ShadowSource()) && ok;
    ok = Write(directory, "token_hili", TokenModel::HighlightSource()) && ok;
    return ok ? 0 : 1;
}
