#pragma once
// Event tracks of token animations: the readable source and the ".bin" file
// the board reads. Source: one event per line, "ID TIME NAME" (ID decimal or
// 0x hex, TIME in seconds from the clip's start, NAME the rest of the line
// without surrounding blanks); blank lines and lines starting with '#' are
// skipped. File: little-endian signed 32-bit count, then per event the u32 id,
// the float time, the signed 16-bit name length and the name's bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace EventTrack {

struct Event {
    uint32_t id = 0;
    float time = 0.0f;
    std::string name;
};

// Parses the source text. On failure returns false with `error` naming the line.
bool ParseSource(const std::string& text, std::vector<Event>& events, std::string& error);

// The file's bytes. False when a name is longer than 32767 bytes, events are
// not in ascending time order, or there are more than 2^31 - 1 of them.
bool WriteTrack(const std::vector<Event>& events, std::vector<uint8_t>& out, std::string& error);

} // namespace EventTrack
