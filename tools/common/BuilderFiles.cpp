/*
 * Reads a JSON file into a value, with the reason for an open or parse failure in a string, and
 * writes bytes to a ".tmp" sibling that is renamed onto the target only once the write has
 * succeeded.
 */
#include "BuilderFiles.h"

#include <cstdio>
#include <fstream>

bool ReadJsonFile(const char* path, Json::Value& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    Json::CharReaderBuilder builder;
    return Json::parseFromStream(builder, in, &out, &error);
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".tmp";
    {
        // The inner scope closes the file before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}
