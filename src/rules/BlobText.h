#pragma once

#include "rules/PackCursor.h"

#include <string>

// Reads a fixed text field of `size` bytes: the text up to its first zero
// (a field without one is cut at size - 1, as the writer does).
inline std::string readFixedText(PackCursor& in, size_t size)
{
    std::string s;
    bool ended = false;
    for (size_t i = 0; i < size && !in.failed(); ++i) {
        const char c = static_cast<char>(in.readU8());
        if (c == 0)
            ended = true;
        if (!ended && i + 1 < size)
            s.push_back(c);
    }
    return s;
}
