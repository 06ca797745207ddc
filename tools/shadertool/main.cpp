// shadertool: the engine's shader program files from a readable source.
//
//   shadertool SOURCE.json BUNDLE_SOURCE_DIR OUTPUT_DIR
//
// SOURCE.json holds "components" (name -> stage "vertex" or "fragment",
// "sort", "declaration" and "entry" GLSL paths within the bundle, and
// "uniforms" as [name, GLSL type] pairs) and "programs" (program name ->
// component names). Every program becomes OUTPUT_DIR/<name>.bin; each GLSL
// path must name a file under BUNDLE_SOURCE_DIR. Files are written through a
// temporary file and renamed.

#include "ProgramWriter.h"

#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Reads SOURCE.json, converts and checks every entry in "components" before it looks at any
// program, then writes one program file per entry in "programs", made of copies of the named
// components in their listed order. readComponent fills a ComponentSource, CheckComponent
// validates it, and each GLSL path is confirmed to exist under the bundle directory. writeFile
// writes to a ".tmp" file beside the target and then renames it into place. fail prints a message
// and returns false, so call sites can return its result.
bool fail(const std::string& message)
{
    std::fprintf(stderr, "shadertool: %s\n", message.c_str());
    return false;
}

bool readComponent(
    const std::string& name, const Json::Value& v, const std::string& root, ComponentSource& c)
{
    c.name = name;
    const std::string stage = v["stage"].asString();
    // Any stage name other than the two known ones becomes 2, so CheckComponent rejects it with
    // the stage message.
    c.stage = stage == "vertex" ? 0u : stage == "fragment" ? 1u : 2u;
    c.sort = v["sort"].asInt();
    c.declarationPath = v["declaration"].asString();
    c.entryPath = v["entry"].asString();
    // A missing "uniforms" member reads as null, and the loop then runs zero times, giving a
    // component without uniforms.
    for (const Json::Value& u : v["uniforms"]) {
        if (!u.isArray() || u.size() != 2)
            return fail(name + ": each uniform is [name, type]");
        // An unknown GLSL type becomes -1 here and is reported later by CheckComponent, not at
        // this point.
        c.uniforms.push_back({u[0].asString(), UniformTypeOf(u[1].asString())});
    }
    std::string error;
    if (!CheckComponent(c, error))
        return fail(error);
    // The files are checked only after the length checks pass, so an overlong path is reported as
    // too long rather than as missing.
    for (const std::string& path : {c.declarationPath, c.entryPath}) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(root) / path))
            return fail(name + ": GLSL file " + path + " not found under " + root);
    }
    return true;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // The inner scope closes the stream before the rename, so all bytes are in the temporary file
    // when it takes the target's name.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    // The error_code form reports a failed rename through ec instead of throwing.
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: shadertool SOURCE.json BUNDLE_SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    // A missing file and invalid JSON both end here; for a missing file, errors may be empty.
    if (!in || !Json::parseFromStream(builder, in, &root, &errors)) {
        fail(std::string(argv[1]) + ": " + errors);
        return 1;
    }
    std::map<std::string, ComponentSource> components;
    // getMemberNames returns the names sorted, so components are checked, and their errors
    // reported, in name order.
    for (const std::string& name : root["components"].getMemberNames()) {
        ComponentSource c;
        if (!readComponent(name, root["components"][name], argv[2], c))
            return 1;
        components[name] = c;
    }
    // The output directory is created only after every component has passed its checks.
    std::filesystem::create_directories(argv[3]);
    for (const std::string& program : root["programs"].getMemberNames()) {
        std::vector<ComponentSource> list;
        // The same component may be listed more than once; each listing adds another copy.
        for (const Json::Value& name : root["programs"][program]) {
            const auto it = components.find(name.asString());
            if (it == components.end()) {
                fail(program + ": unknown component " + name.asString());
                return 1;
            }
            list.push_back(it->second);
        }
        // An empty list or a program of more than 32 components stops the whole run. Program files
        // written earlier are left in place.
        if (list.empty() || list.size() > 32) {
            fail(program + ": a program has 1 to 32 components");
            return 1;
        }
        if (!writeFile(
                std::filesystem::path(argv[3]) / (program + ".bin"), BuildProgramFile(list))) {
            fail("cannot write " + program + ".bin");
            return 1;
        }
    }
    return 0;
}
