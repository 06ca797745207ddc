// pvrtool: PNG images in, an uncompressed PVR texture container out.
//
//   pvrtool [--format rgba8888|rgb888|rgb565] [--mipmaps] [--premultiplied]
//           OUTPUT.pvr FACE.png [FACE.png x 5]
//
// One image gives a 2-D texture; six give a cube map in the order +X, -X,
// +Y, -Y, +Z, -Z. The file is written through a temporary file and renamed.

#include "PngImage.h"
#include "PvrWriter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exit status 2 marks a command-line mistake, distinct from 1 for file errors.
int usage()
{
    std::fprintf(stderr,
        "usage: pvrtool [--format rgba8888|rgb888|rgb565] [--mipmaps] "
        "[--premultiplied] OUTPUT.pvr FACE.png [5 more faces: +X -X +Y -Y +Z -Z]\n");
    return 2;
}

// Writes to path plus ".tmp" and renames it over path only after fwrite and fclose both succeed;
// the temporary file is removed if either fails. Returns false for any failure, including a failed
// rename.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked too, because buffered data may only reach the file at that point.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    PvrOptions options;
    std::vector<std::string> paths;
    // Options and paths may be mixed in any order. Non-option arguments are kept in order, and the
    // first is the output path.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mipmaps") {
            options.mipmaps = true;
        } else if (arg == "--premultiplied") {
            options.premultiplied = true;
        } else if (arg == "--format" && i + 1 < argc) {
            const std::string f = argv[++i];
            if (f == "rgba8888")
                options.format = PvrFormat::kRGBA8888;
            else if (f == "rgb888")
                options.format = PvrFormat::kRGB888;
            else if (f == "rgb565")
                options.format = PvrFormat::kRGB565;
            else
                return usage();
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            paths.push_back(arg);
        }
    }
    // Allows one output plus either one face or six cube faces.
    if (paths.size() != 2 && paths.size() != 7)
        return usage();
    std::vector<RgbaImage> faces;
    for (size_t i = 1; i < paths.size(); ++i) {
        RgbaImage image;
        std::string error;
        if (!ReadPng(paths[i], image, error)) {
            std::fprintf(stderr, "pvrtool: %s\n", error.c_str());
            return 1;
        }
        // Each face is compared with the first, so all faces share the one size that BuildPvr
        // requires.
        if (!faces.empty() && (image.width != faces[0].width || image.height != faces[0].height)) {
            std::fprintf(stderr, "pvrtool: %s: faces differ in size\n", paths[i].c_str());
            return 1;
        }
        if (image.width > 4096 || image.height > 4096) {
            std::fprintf(stderr, "pvrtool: %s: larger than 4096 pixels\n", paths[i].c_str());
            return 1;
        }
        faces.push_back(std::move(image));
    }
    // Checking only the first face is enough, because every face already matches its size.
    if (faces.size() == 6 && faces[0].width != faces[0].height) {
        std::fprintf(stderr, "pvrtool: cube faces must be square\n");
        return 1;
    }
    if (!writeFile(paths[0], BuildPvr(faces, options))) {
        std::fprintf(stderr, "pvrtool: cannot write %s\n", paths[0].c_str());
        return 1;
    }
    return 0;
}
