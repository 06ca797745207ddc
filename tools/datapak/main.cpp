// datapak OUTPUT.pak [--dir DIR]... [NAME=FILE]...
// Packs files into a "data.pak" package: every regular file under each DIR
// (named by its path relative to DIR, '/'-separated, in sorted order), and
// each FILE under the entry NAME given.

#include "PakWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. It returns false if the file cannot be opened or the stream
// reports an error.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Prints the unreadable path itself, so callers only need to pass false on.
bool AddFile(const std::string& name, const fs::path& file, std::vector<DataPak::PakEntry>& entries)
{
    DataPak::PakEntry entry;
    entry.name = name;
    if (!ReadFile(file, entry.data)) {
        std::fprintf(stderr, "datapak: cannot read %s\n", file.c_str());
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

bool AddDirectory(const fs::path& root, std::vector<DataPak::PakEntry>& entries)
{
    std::error_code error;
    std::vector<fs::path> files;
    // increment(error) is used instead of ++ so listing failures don't throw. The loop stops at
    // the first error, which is reported below.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        // Keeps only regular files; directories and other entry types are skipped.
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (error) {
        std::fprintf(
            stderr, "datapak: cannot list %s: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    // Sorting makes the entry order, and so the package bytes, independent of the order the
    // directory is listed in.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The entry name is the path relative to root with '/' separators: root "assets" and file
        // "assets/ui/a.png" give "ui/a.png".
        if (!AddFile(file.lexically_relative(root).generic_string(), file, entries))
            return false;
    }
    return true;
}

bool AddArgument(const std::string& argument, std::vector<DataPak::PakEntry>& entries)
{
    const size_t equals = argument.find('=');
    // Splits at the first '=', so "a=b=c" names entry "a" from file "b=c". An empty NAME is
    // refused.
    if (equals == std::string::npos || equals == 0) {
        std::fprintf(stderr, "datapak: expected NAME=FILE, got \"%s\"\n", argument.c_str());
        return false;
    }
    return AddFile(argument.substr(0, equals), argument.substr(equals + 1), entries);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: datapak OUTPUT.pak [--dir DIR]... [NAME=FILE]...\n");
        return 2;
    }
    std::vector<DataPak::PakEntry> entries;
    // Arguments are handled in order, so entries keep the command-line order. Duplicate names are
    // not checked here.
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // A trailing "--dir" with no directory after it goes to AddArgument, which fails because
        // it has no '='.
        const bool added = argument == "--dir" && i + 1 < argc ? AddDirectory(argv[++i], entries)
                                                               : AddArgument(argument, entries);
        if (!added)
            return 1;
    }
    std::string error;
    // Reached only when every input was read, since any failure returns from the loop first.
    if (!DataPak::WritePak(entries, argv[1], error)) {
        std::fprintf(stderr, "datapak: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
