// modeltool: builds the engine's model files from a readable source, and
// shows model files as text.
//
//   modeltool build SOURCE.json OUTPUT.txs
//   modeltool dump FILE.txs
//   modeltool --help

#include "ModelDump.h"
#include "ModelFileWriter.h"
#include "SourceReader.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// Printed by --help; SourceReader.h points here for the source format, so changes to the reader or
// the writer belong in this text too.
const char kHelp[] = R"(usage:
  modeltool build SOURCE.json OUTPUT.txs   write a model file from a source
  modeltool dump FILE.txs                  show a model file record by record

The source is a JSON object with these lists (all optional):

  "textures":   [{"file": "felt"}]              image files by name without
                                                extension: the game adds
                                                ".pvr" (else ".png") and looks
                                                in the model's texture folder,
                                                then by the name alone
  "materials":  [{"name": "Felt", "color": [r, g, b], "specular": [r, g, b],
                  "shininess": 16, "texture": "felt",
                  "textures": [{"texture": "glow", "unit": 1}],
                  "blend": "none" | "alpha" | "additive",
                  "key": 1234}]                 colours 0 to 1; "passes": [...]
                                                holds several passes of these
                                                fields; "key" (equal keys are
                                                shared by the game) defaults
                                                to a hash of the material
  "nodes":      [{"name": "Die", "parent": "Table", "id": 3, "link": 3,
                  "position": [x, y, z], "scale": s or [x, y, z],
                  "rotation": [x, y, z] degrees (X first, then Y, then Z)
                              or [x, y, z, w] a quaternion,
                  and at most one of:
                  "mesh": {"obj": "die.obj", "object": "Die",
                           or "positions": [...], "faces": [...],
                              "normals": [...] | "auto", "uvs": [...],
                              "uvs2": [...], "colors": [[r, g, b, a], ...],
                           "material": "Felt" or "materials": [...],
                           "tangents": true, "deformable": true,
                           "culling": 1},
                  "light": {"type": "positional" | "directional",
                            "color": [r, g, b], "intensity": 0 to 1,
                            "cone": degrees, "exponent": 0 to 128},
                  "camera": {"near": 2, "far": 2000, "fov": 22.5}}]
                                                "id" defaults to the place in
                                                the list (from 1); a node named
                                                by a skin or an animation gets
                                                "link" = its id unless given
  "skins":      [{"mesh": "Token", "joints": [{"joint": "Bone1",
                  "weights": [[vertex, weight], ...]}]}]
                                                inverse bind matrices and the
                                                mesh pose come from the node
                                                transforms unless given
                                                ("inverseBind", "pose": 16
                                                numbers, column by column)
  "animations": [{"node": "Camera", "frames": 60,
                  "keys": [{"frame": 0, "position": [...], "rotation": [...],
                            "scale": ...}, ...]}]
                                                every frame gets a key: linear
                                                between keys (rotations by
                                                slerp), held before the first
                                                and after the last

OBJ files: v, vt, vn and f lines (polygons become fans); "o" or "g" names an
object to take; texture coordinates are turned so that t = 0 is the top row
of the image. Meshes without normals get averaged ones.

The file written: "TX3D", version 1, then texture, material, node, mesh,
light, camera, skin and animation records. Vertex data types: float 8,
unsigned byte 3, unsigned short 5, unsigned int 7. Faces are 16-bit vertex
numbers (at most 65536 vertices a mesh). Record tags: node 0x02401001,
mesh 0x02401403 (its node record 0x00A01001), light 0x02402004 (its node
record 0x01101001), camera 0x02402405 (its node record 0x01201001).
)";

// Reads the whole file into `bytes` through stream-buffer iterators; it returns false only when
// the file cannot be opened, and an empty file gives an empty vector.
bool readFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes to PATH.tmp first and then renames it onto PATH, so the final name appears only after the
// whole write has succeeded.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        // The surrounding scope closes the stream before the rename, flushing the bytes into the
        // temporary file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream failed, so either one returns here before PATH
        // is touched.
        if (!out)
            return false;
    }
    // Success depends on the rename; a nonzero result is reported as a write failure.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Parse, read into a Model, serialise, write: each step prints its own message on stderr and
// returns 1, stopping before the next step.
int build(const char* sourcePath, const char* outputPath)
{
    std::ifstream in(sourcePath, std::ios::binary);
    Json::Value source;
    Json::CharReaderBuilder builder;
    std::string errors;
    // An unopenable file and a JSON syntax error share one message; `errors` holds jsoncpp's
    // details only for the second.
    if (!in || !Json::parseFromStream(builder, in, &source, &errors)) {
        std::cerr << "modeltool: cannot read JSON from " << sourcePath << "\n" << errors;
        return 1;
    }
    ModelTool::Model model;
    ModelTool::SourceReader reader;
    // Relative OBJ paths resolve against the source's folder: "models/table.json" gives "models",
    // while a bare "table.json" gives an empty base.
    const std::string base = std::filesystem::path(sourcePath).parent_path().string();
    if (!reader.read(source, base, model)) {
        std::cerr << "modeltool: " << sourcePath << ": " << reader.error() << "\n";
        return 1;
    }
    // WriteModelFile builds the whole file in memory before anything is written.
    if (!writeFile(outputPath, ModelTool::WriteModelFile(model))) {
        std::cerr << "modeltool: cannot write " << outputPath << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Each command needs its exact argument count; anything else prints the usage and exits with 2,
// which keeps it apart from 1 for a failed command.
int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "build") == 0)
        return build(argv[2], argv[3]);
    // dump reads the whole file first and leaves checking and printing to DumpModelFile, whose
    // result becomes the exit code.
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) {
        std::vector<uint8_t> bytes;
        if (!readFile(argv[2], bytes)) {
            std::cerr << "modeltool: cannot read " << argv[2] << "\n";
            return 1;
        }
        return ModelTool::DumpModelFile(bytes, std::cout) ? 0 : 1;
    }
    std::cerr << "usage: modeltool build SOURCE.json OUTPUT.txs | dump FILE.txs | --help\n";
    return 2;
}
