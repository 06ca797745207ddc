#pragma once
// Small tokenising helpers over bounded text.

#include <cstddef>

namespace Qorv::StdC {

// Returns the end of the line starting at `text` (its first '\n' or '\r', or
// `end`) and sets *nextLine past the terminator; "\r\n" and "\n\r" count as
// one terminator.
const char* GetTextLine(const char* text, const char* end, const char** nextLine);

// Reads units up to and including `delimiter` (or to the NUL or sourceLength),
// copying all but the delimiter into `token` as room for its NUL allows, and
// advances *next by every unit read. Returns false for a null or empty source.
bool SplitTokenDelimited(const char16_t* source, size_t sourceLength, char16_t delimiter,
    char16_t* token, size_t tokenCapacity, const char16_t** next);

// Skips separators, copies the token (as room allows) and consumes the
// separators after it, stopping at the next token, the NUL or sourceLength;
// *next is advanced by every character consumed. Returns whether a token was
// found.
bool SplitTokenSeparated(const char* source, size_t sourceLength, char separator, char* token,
    size_t tokenCapacity, const char** next);

} // namespace Qorv::StdC
