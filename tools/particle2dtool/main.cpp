// particle2dtool OUTPUT_DIR SOURCE.json...
// Builds the 2-D particle effects of the screens: OUTPUT_DIR/<stem>.bin for
// each source (see EffectSource.h for its form) and
// OUTPUT_DIR/particles_listing_2d.bin naming each one by its "id" as
// "/particles2d/<stem>" (the game drops the first character, so the effect
// files are found as "particles2d/<stem>.bin" from the folder above).

#include "EffectSource.h"
#include "EffectWriter.h"
#include "ToolFiles.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (ToolFiles::WriteAtomically(path, std::string(bytes.begin(), bytes.end())))
        return true;
    std::fprintf(stderr, "particle2dtool: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: particle2dtool OUTPUT_DIR SOURCE.json...\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<Particle2dTool::Effect> effects;
    for (int i = 2; i < argc; ++i) {
        Json::Value root;
        std::string error;
        Particle2dTool::Effect effect;
        const std::string stem = Stem(argv[i]);
        std::vector<uint8_t> bytes;
        if (!ToolFiles::ReadJsonObject(argv[i], root, error)
            || !Particle2dTool::ReadEffectSource(root, "/particles2d/" + stem, effect, error)
            || !Particle2dTool::WriteEffect(effect, bytes, error)) {
            std::fprintf(stderr, "particle2dtool: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
        if (!Write(out + "/" + stem + ".bin", bytes))
            return 1;
        effects.push_back(std::move(effect));
    }
    std::vector<uint8_t> listing;
    std::string error;
    if (!Particle2dTool::WriteListing(effects, listing, error)) {
        std::fprintf(stderr, "particle2dtool: %s\n", error.c_str());
        return 1;
    }
    return Write(out + "/particles_listing_2d.bin", listing) ? 0 : 1;
}
