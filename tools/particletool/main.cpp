// particletool: builds a particle effect file (".dat") from a readable source.
//
//   particletool SOURCE.json OUTPUT.dat
//   particletool --help

#include "EffectCompiler.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// Printed verbatim for --help or -h. EffectCompiler.h points here for the format, so this text is
// the tool's description of the JSON keys and their defaults.
const char kHelp[] = R"(usage: particletool SOURCE.json OUTPUT.dat

Times are ticks of 1/60 s. The source is a JSON object:

  "duration": ticks of emission, or "endless" (the default)
  "blend": "alpha" (the default), "none", or {"source": F, "destination": F}
           with F one of zero, one, srcColor, oneMinusSrcColor, srcAlpha,
           oneMinusSrcAlpha, dstAlpha, oneMinusDstAlpha, dstColor,
           oneMinusDstColor, srcAlphaSaturate
  "forces": [{"type": "attractor" | "box" | "constant",
              "a": [x, y, z], "b": [x, y, z],    the attractor's point, the
                                                 box's corners
              "strength": s,                     attractor strength
              "vector": [x, y, z],               force of box and constant
              "onVelocity": true,                false: moves the position
              "world": false,                    the vector is in world space
              timing}]                           at most 16
  "planes": [{"axis": "x" | "y" | "z", "at": coordinate,
              "keep": "above" | "below", "restitution": 1, timing}]
                                                 particles crossing the
                                                 coordinate bounce back
  "emitters": [{"shape": "point" | "line" | "ring" | "disc" | "sphere",
                "a": [x, y, z],                  point, line end or centre
                "b": [x, y, z],                  other line end, or a vector
                                                 whose length is the radius
                "period": ticks, "count": particles each period,
                "flags": ["world", "billboard", "ownOrientation",
                          "randomRotation", "randomStartImage",
                          "animateImages", "loopImages", "dieAfterImages"],
                "forces": [0, ...], "planes": [0, ...],   which act on it
                "velocity": [x, y, z], "spread": [x, y, z],   per tick
                "life": ticks,
                "firstImage": n, "images": n, "ticksPerImage": n,
                "colors": [{"time": t, "color": [r, g, b], "ease": E}],
                "alphas": [{"time": t, "alpha": a, "ease": E}],
                "sizes": [{"time": t, "size": s, "ease": E}],
                "orientation": [V0, V1, V2],     default Z, Y, X axes
                timing}]
  timing: "start": ticks, "length": ticks or "endless" (the default),
          "repeatDelay": ticks, "repeats": count (negative: for ever)
  colours and alphas are whole numbers 0 to 255; a size of 128 is one world
  unit; E is "linear" (the default), "out", "in" or "hold"
)";

} // namespace

// The exit status is 0 on success, 2 for a wrong argument count and 1 for any read, compile or
// write failure. Each failure message names the file involved.
int main(int argc, char** argv)
{
    // Help is recognised only as the sole argument. With a second argument, "--help" is taken as
    // the source path.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kHelp;
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: particletool SOURCE.json OUTPUT.dat | --help\n";
        return 2;
    }
    // Opened in binary mode so the parser sees the file's bytes unchanged. A file that cannot be
    // opened gets the same message as bad JSON, with an empty error text because the parser never
    // runs.
    std::ifstream in(argv[1], std::ios::binary);
    Json::Value source;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &source, &errors)) {
        std::cerr << "particletool: cannot read JSON from " << argv[1] << "\n" << errors;
        return 1;
    }
    // If compilation fails, nothing is written to disk, so an existing OUTPUT.dat is left as it
    // was.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ParticleTool::CompileEffect(source, bytes, error)) {
        std::cerr << "particletool: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // The bytes go to OUTPUT.dat.tmp first and reach the real name only through the rename below,
    // so a failed write never leaves a truncated OUTPUT.dat.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the temporary file is complete
        // by then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        // The stream state covers both a failed open and a short write, since writing to an
        // unopened stream sets the failure bits.
        if (!out) {
            std::cerr << "particletool: cannot write " << argv[2] << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "particletool: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
