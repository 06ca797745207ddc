/*
 * Tokenising helpers over bounded text. GetTextLine finds line ends, and the two split functions
 * copy one token through a TokenOut, which clips the token to its buffer and keeps it
 * NUL-terminated after each unit. Advance reports how far the source was consumed and lets callers
 * pass a null next.
 */
#include "core/stdc/TextTokens.h"

namespace Qorv::StdC {
namespace {

// Appends to a token while room for its NUL is left.
template <class Char> struct TokenOut {
    Char* token;
    size_t capacity;
    size_t length = 0;

    void Start()
    {
        if (token && capacity > 0)
            token[0] = 0;
    }
    void Put(Char c)
    {
        // Example: with capacity 4 the token holds at most 3 units; longer input is still consumed
        // but dropped.
        if (token && length + 1 < capacity) {
            token[length++] = c;
            token[length] = 0;
        }
    }
};

template <class Char> void Advance(const Char** next, const Char* at)
{
    if (next)
        *next = at;
}

} // namespace

const char* GetTextLine(const char* text, const char* end, const char** nextLine)
{
    const char* at = text;
    while (at < end && *at != '\n' && *at != '\r')
        ++at;
    const char* next = at;
    if (next < end) {
        char first = *next++;
        // The *next != first test pairs "\r\n" or "\n\r" but not "\n\n", so "a\n\nb" yields an
        // empty second line.
        if (next < end && (*next == '\n' || *next == '\r') && *next != first)
            ++next;
    }
    if (nextLine)
        *nextLine = next;
    return at;
}

bool SplitTokenDelimited(const char16_t* source, size_t sourceLength, char16_t delimiter,
    char16_t* token, size_t tokenCapacity, const char16_t** next)
{
    TokenOut<char16_t> out {token, tokenCapacity};
    out.Start();
    if (!source || sourceLength == 0 || !source[0])
        return false;
    size_t i = 0;
    while (i < sourceLength && source[i]) {
        char16_t c = source[i++];
        // The delimiter is consumed before the break, so *next lands after it. A leading delimiter
        // gives an empty token and true.
        if (c == delimiter)
            break;
        out.Put(c);
    }
    Advance(next, source + i);
    return true;
}

bool SplitTokenSeparated(const char* source, size_t sourceLength, char separator, char* token,
    size_t tokenCapacity, const char** next)
{
    TokenOut<char> out {token, tokenCapacity};
    out.Start();
    if (!source)
        return false;
    size_t i = 0;
    while (i < sourceLength && source[i] && source[i] == separator)
        ++i;
    bool found = false;
    for (; i < sourceLength && source[i] && source[i] != separator; ++i) {
        out.Put(source[i]);
        found = true;
    }
    while (i < sourceLength && source[i] && source[i] == separator)
        ++i;
    Advance(next, source + i);
    // When only separators remain, found stays false but *next still moves past them.
    return found;
}

} // namespace Qorv::StdC
