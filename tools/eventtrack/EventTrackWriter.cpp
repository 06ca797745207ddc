/*
 * Turns event-track text into events, and events into the track's bytes. ParseSource trims each
 * line, skips blank and '#' lines, and passes the rest to parseLine. WriteTrack checks the whole
 * list while serializing it and stops at the first bad event.
 */
#include "EventTrackWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace EventTrack {

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Trims only spaces, tabs and carriage returns; an all-blank string becomes empty.
std::string trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool parseLine(const std::string& line, Event& e)
{
    const char* p = line.c_str();
    char* end = nullptr;
    errno = 0;
    const unsigned long long id = std::strtoull(p, &end, 0);
    // Base 0 accepts decimal or 0x hex. The id must fit in 32 bits and be followed by a blank, so
    // "12abc" fails.
    if (end == p || errno != 0 || id > 0xFFFFFFFFull || (*end != ' ' && *end != '\t'))
        return false;
    p = end;
    const float time = std::strtof(p, &end);
    // The time must be finite, non-negative and followed by a blank. For example, "7 0.25
    // footstep" gives id 7, time 0.25 and name "footstep".
    if (end == p || !std::isfinite(time) || time < 0.0f || (*end != ' ' && *end != '\t'))
        return false;
    e.id = uint32_t(id);
    e.time = time;
    e.name = trim(end);
    return !e.name.empty();
}

} // namespace

bool ParseSource(const std::string& text, std::vector<Event>& events, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The line number advances for skipped lines too, so errors point at the right source
        // line.
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        Event e;
        if (!parseLine(t, e)) {
            error = "line " + std::to_string(number) + ": expected ID TIME NAME";
            return false;
        }
        events.push_back(e);
    }
    return true;
}

bool WriteTrack(const std::vector<Event>& events, std::vector<uint8_t>& out, std::string& error)
{
    if (events.size() > 0x7FFFFFFFu) {
        error = "too many events";
        return false;
    }
    out.clear();
    putU32(out, uint32_t(events.size()));
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.name.size() > 0x7FFF) {
            error = "event " + std::to_string(i) + ": name longer than 32767 bytes";
            return false;
        }
        // Equal times are allowed; only a drop, such as 0.5 after 0.75, fails.
        if (i > 0 && e.time < events[i - 1].time) {
            error = "event " + std::to_string(i) + ": times must not decrease";
            return false;
        }
        putU32(out, e.id);
        uint32_t bits;
        std::memcpy(&bits, &e.time, sizeof bits);
        putU32(out, bits);
        // Writes the length as two little-endian bytes; the 32767 check keeps it within signed 16
        // bits.
        out.push_back(uint8_t(e.name.size()));
        out.push_back(uint8_t(e.name.size() >> 8));
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    return true;
}

} // namespace EventTrack
