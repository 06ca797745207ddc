// rulepack: compiles a readable rule-pack source into "pack.bin".
// Usage: rulepack SOURCE.json OUTPUT.bin [--version N]

#include "RulePackCompiler.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

bool readJson(const char* path, Json::Value& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    Json::CharReaderBuilder builder;
    std::string errors;
    return Json::parseFromStream(builder, in, &out, &errors);
}

bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--version") == 0)) {
        std::cerr << "usage: rulepack SOURCE.json OUTPUT.bin [--version N]\n";
        return 2;
    }
    Json::Value source;
    if (!readJson(argv[1], source)) {
        std::cerr << "rulepack: cannot read JSON from " << argv[1] << "\n";
        return 1;
    }
    const int version = (argc == 5) ? std::atoi(argv[4]) : source["version"].asInt();
    RulePackCompiler compiler;
    if (!compiler.compile(source, version)) {
        std::cerr << "rulepack: " << argv[1] << ": " << compiler.error() << "\n";
        return 1;
    }
    if (!writeAtomically(argv[2], compiler.bytes())) {
        std::cerr << "rulepack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
