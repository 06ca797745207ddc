// rulepack: compiles a readable rule-pack source into "pack.bin".
// Usage: rulepack SOURCE.json OUTPUT.bin [--version N]

#include "BuilderFiles.h"
#include "RulePackCompiler.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

// Reads the JSON source named by the first argument, compiles it at the chosen format version and
// writes the bytes to the second argument with WriteFileAtomically. The exit code is 2 for bad
// usage and 1 when reading, compiling or writing fails.
int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--version") == 0)) {
        std::cerr << "usage: rulepack SOURCE.json OUTPUT.bin [--version N]\n";
        return 2;
    }
    Json::Value source;
    std::string error;
    if (!ReadJsonFile(argv[1], source, error)) {
        std::cerr << "rulepack: cannot read JSON from " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // An explicit --version wins over the source's own "version" member; atoi turns a non-numeric
    // argument into 0, which compile then receives.
    const int version = (argc == 5) ? std::atoi(argv[4]) : source["version"].asInt();
    RulePackCompiler compiler;
    if (!compiler.compile(source, version)) {
        std::cerr << "rulepack: " << argv[1] << ": " << compiler.error() << "\n";
        return 1;
    }
    if (!WriteFileAtomically(argv[2], compiler.bytes())) {
        std::cerr << "rulepack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
