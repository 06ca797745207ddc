// eventtrack: builds a token animation's event track "<clip>.bin" from its
// readable source (see EventTrackWriter.h).
// Usage: eventtrack SOURCE.txt OUTPUT.bin

#include "EventTrackWriter.h"
#include "ToolFiles.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Reads the file's bytes unchanged. It returns false only if the file cannot be opened or the
// stream reports an error.
bool readWhole(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means a usage error; 1 means a read, parse or write failure.
    if (argc != 3) {
        std::cerr << "usage: eventtrack SOURCE.txt OUTPUT.bin\n";
        return 2;
    }
    std::string text, error;
    if (!readWhole(argv[1], text)) {
        std::cerr << "eventtrack: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<EventTrack::Event> events;
    std::vector<uint8_t> bytes;
    // Parsing and writing share one error string, printed after the source path. WriteTrack runs
    // only when parsing succeeded.
    if (!EventTrack::ParseSource(text, events, error)
        || !EventTrack::WriteTrack(events, bytes, error)) {
        std::cerr << "eventtrack: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // The bytes are copied into a std::string to pass to WriteAtomically.
    if (!ToolFiles::WriteAtomically(argv[2], std::string(bytes.begin(), bytes.end()))) {
        std::cerr << "eventtrack: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
