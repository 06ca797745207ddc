// spritebuild SOURCE.json OUTPUT.spr
// Builds a sprite file from its readable source:
//   {"version": 5, "rotation": true, "moduleImages": false,
//    "images": ["sheet.png"],
//    "modules": [{"x": 0, "y": 0, "w": 16, "h": 16, "image": 0}, ...],
//    "frames": [[{"kind": 0, "x": 0, "y": 0, "w": 16, "h": 16, "angle": 0,
//                 "module": 0, "flags": 0}, ...], ...],
//    "animations": [[{"x": 0, "y": 0, "frame": 0, "duration": 3, "flags": 0}, ...], ...]}
// Missing numbers are 0; fmodule sizes default to their module's size.

#include "SpriteWriter.h"
#include "ToolFiles.h"

#include <cstdio>

namespace {

// Returns `otherwise` for a missing key, a non-integer value or a non-object element, so strings
// and floats fall back silently.
int Int(const Json::Value& object, const char* key, int otherwise = 0)
{
    return object.isObject() && object[key].isInt() ? object[key].asInt() : otherwise;
}

// JSON arrays that are absent give empty lists. Values are copied without range checks, and
// BuildSprite truncates them to their byte widths.
SpriteBuild::Sprite ReadSprite(const Json::Value& root)
{
    SpriteBuild::Sprite s;
    s.version = Int(root, "version", 5);
    s.rotation = root["rotation"].isBool() && root["rotation"].asBool();
    s.moduleImages = root["moduleImages"].isBool() && root["moduleImages"].asBool();
    for (const Json::Value& name : root["images"])
        s.images.push_back(name.isString() ? name.asString() : "");
    for (const Json::Value& m : root["modules"])
        s.modules.push_back({Int(m, "x"), Int(m, "y"), Int(m, "w"), Int(m, "h"), Int(m, "image")});
    for (const Json::Value& frame : root["frames"]) {
        s.frames.emplace_back();
        for (const Json::Value& f : frame) {
            // Modules are read before frames so that a missing w or h can default to the
            // referenced module's size. An index outside the module list gives 0, and the index
            // itself is kept unchanged.
            const int module = Int(f, "module");
            const bool known = module >= 0 && size_t(module) < s.modules.size();
            const int w = known ? s.modules[size_t(module)].w : 0,
                      h = known ? s.modules[size_t(module)].h : 0;
            s.frames.back().push_back({Int(f, "kind"), Int(f, "x"), Int(f, "y"), Int(f, "w", w),
                Int(f, "h", h), Int(f, "angle"), module, Int(f, "flags")});
        }
    }
    for (const Json::Value& anim : root["animations"]) {
        s.animations.emplace_back();
        for (const Json::Value& a : anim)
            s.animations.back().push_back(
                {Int(a, "x"), Int(a, "y"), Int(a, "frame"), Int(a, "duration"), Int(a, "flags")});
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: spritebuild SOURCE.json OUTPUT.spr\n");
        return 2;
    }
    Json::Value root;
    std::string error;
    // On success `error` is untouched and is reused for the BuildSprite failure.
    if (!ToolFiles::ReadJsonObject(argv[1], root, error)) {
        std::fprintf(stderr, "spritebuild: cannot read %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    // Exits with 2 on bad usage and 1 on any read, build or write failure; output is written only
    // after building succeeds.
    if (!SpriteBuild::BuildSprite(ReadSprite(root), bytes, error)) {
        std::fprintf(stderr, "spritebuild: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!ToolFiles::WriteAtomically(argv[2], std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "spritebuild: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
