/*
 * Reads a file that must hold a JSON object, and writes text through a ".part" file that is
 * renamed into place and removed if either the write or the rename fails.
 */
#include "ToolFiles.h"

#include <cstdio>
#include <fstream>

namespace ToolFiles {

bool ReadJsonObject(const char* path, Json::Value& root, std::string& error)
{
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    if (!in) {
        error = "cannot open";
        return false;
    }
    if (!Json::parseFromStream(builder, in, &root, &error))
        return false;
    // Valid JSON that is not an object, such as a top-level array, is rejected here.
    if (!root.isObject()) {
        error = "not a JSON object";
        return false;
    }
    return true;
}

bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing first flushes the stream, so a failed flush also shows in out's state.
    out.close();
    if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace ToolFiles
