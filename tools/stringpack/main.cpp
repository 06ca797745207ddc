// stringpack: builds one language's string pack "strings_<lang>.dat" from its
// readable source (see StringSource.h).
// Usage: stringpack SOURCE.txt OUTPUT.dat [--version N] [--big-endian]
//                   [--narrow] [--indexed]
// The default is the game's variant: version 5, little-endian, u32 offsets,
// hashed ids. Versions below 3 imply u16 offsets, below 4 an indexed pack.

#include "BuilderFiles.h"
#include "StringPackWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

const char* const kUsage = "usage: stringpack SOURCE.txt OUTPUT.dat [--version N] [--big-endian] "
                           "[--narrow] [--indexed]\n";

// Options start after the two positional arguments. A trailing --version with no value falls
// through to the unknown-option case.
bool ParseOptions(int argc, char** argv, StringPack::PackFormat& format)
{
    bool narrow = false;
    bool indexed = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long version = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || version < 0 || version > 255)
                return false;
            format.version = static_cast<uint8_t>(version);
        } else if (std::strcmp(argv[i], "--big-endian") == 0) {
            format.littleEndian = false;
        } else if (std::strcmp(argv[i], "--narrow") == 0) {
            narrow = true;
        } else if (std::strcmp(argv[i], "--indexed") == 0) {
            indexed = true;
        } else {
            return false;
        }
    }
    // The flags are derived after every option has been read, so option order does not matter.
    // Below version 3 offsets are forced narrow, and below 4 the pack is indexed, so CheckFormat
    // is always satisfied.
    format.wideOffsets = !narrow && format.version >= 3;
    format.hashedIds = !indexed && format.version >= 4;
    return true;
}

bool ReadWhole(const char* path, std::string& out)
{
    // Binary mode keeps any '\r' bytes; ParseSource strips them itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

// Returns the exit status so that main can return Fail(...) directly.
int Fail(const std::string& message)
{
    std::cerr << "stringpack: " << message << "\n";
    return 1;
}

} // namespace

// Exits with 2 on usage errors and 1 on read, parse, pack or write failures. The output is written
// only after parsing and packing both succeed.
int main(int argc, char** argv)
{
    StringPack::PackFormat format = StringPack::kDefaultFormat;
    if (argc < 3 || !ParseOptions(argc, argv, format)) {
        std::cerr << kUsage;
        return 2;
    }
    std::string source;
    if (!ReadWhole(argv[1], source))
        return Fail(std::string("cannot read ") + argv[1]);
    std::vector<StringPack::SourceString> strings;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!StringPack::ParseSource(source, strings, error))
        return Fail(std::string(argv[1]) + ": " + error);
    if (!StringPack::WritePack(strings, format, bytes, error))
        return Fail(std::string(argv[1]) + ": " + error);
    if (!WriteFileAtomically(argv[2], bytes))
        return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
