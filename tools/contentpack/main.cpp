// contentpack: builds the binary files of the bundle's asset sets.
// Usage: contentpack token SOURCE.json OUTPUT.bin [--speed]
//        contentpack listing SOURCE.json OUTPUT.bin
// "token" writes a token's content pack "pack.bin" (--speed: a speed-board
// token, with seven sound names); "listing" a "particle_listing.bin".

#include "BuilderFiles.h"
#include "ParticleListingCompiler.h"
#include "TokenPackCompiler.h"

#include <cstring>
#include <iostream>

namespace {

const char* const kUsage = "usage: contentpack token SOURCE.json OUTPUT.bin [--speed]\n"
                           "       contentpack listing SOURCE.json OUTPUT.bin\n";

int fail(const std::string& message)
{
    std::cerr << "contentpack: " << message << "\n";
    return 1;
}

template <typename Compiler, typename... Options>
int build(const char* sourcePath, const char* outputPath, Options... options)
{
    Json::Value source;
    std::string error;
    if (!ReadJsonFile(sourcePath, source, error))
        return fail(std::string(sourcePath) + ": " + error);
    Compiler compiler;
    if (!compiler.compile(source, options...))
        return fail(std::string(sourcePath) + ": " + compiler.error());
    if (!WriteFileAtomically(outputPath, compiler.bytes()))
        return fail(std::string("cannot write ") + outputPath);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "token") == 0) {
        const bool speed = argc == 5 && std::strcmp(argv[4], "--speed") == 0;
        if (argc == 4 || speed)
            return build<TokenPackCompiler>(argv[2], argv[3], speed);
    }
    if (argc == 4 && std::strcmp(argv[1], "listing") == 0)
        return build<ParticleListingCompiler>(argv[2], argv[3]);
    std::cerr << kUsage;
    return 2;
}
