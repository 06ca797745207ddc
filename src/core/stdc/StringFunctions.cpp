/*
 * Implements the same-width string functions for 8-bit and 16-bit text on a few templates shared
 * by both widths. CopyBounded gives the strlcpy behaviour and CopyPadded the strncpy behaviour.
 * CompareUnits and CompareFolded walk two strings until a difference or a shared NUL, and Find
 * tries one of them at each position of the text. The unsigned unit type given to the comparisons
 * decides how bytes above 127 order. The full forms pass size_t(-1) as the count, so they share
 * code with the counted ones.
 */
#include "core/stdc/StringFunctions.h"

#include "core/stdc/CharTables.h"

#include <cstring>

namespace Qorv::StdC {
namespace {

template <class Char> size_t LengthOf(const Char* text)
{
    const Char* end = text;
    while (*end)
        ++end;
    return size_t(end - text);
}

template <class Char> size_t CopyBounded(Char* dest, const Char* source, size_t capacity)
{
    size_t length = LengthOf(source);
    if (capacity > 0) {
        // Example: a source of length 5 with capacity 4 copies 3 units and returns 5; with
        // capacity 6 it copies all 5. A capacity of 0 writes nothing.
        size_t count = length < capacity ? length : capacity - 1;
        for (size_t i = 0; i < count; ++i)
            dest[i] = source[i];
        dest[count] = 0;
    }
    return length;
}

template <class Char> Char* CopyPadded(Char* dest, const Char* source, size_t count)
{
    size_t i = 0;
    for (; i < count && source[i]; ++i)
        dest[i] = source[i];
    // The rest is padded with NULs, and no NUL is written when the source has count or more units.
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

template <class Unit, class Char> int CompareUnits(const Char* a, const Char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        Unit ua = Unit(a[i]), ub = Unit(b[i]);
        // Stopping when ua is 0 ends the walk at a NUL both strings share, while a NUL in only one
        // string counts as a difference. Bytes cast to unsigned char sort those above 127 after
        // ASCII.
        if (ua != ub || ua == 0)
            return int(ua) - int(ub);
    }
    return 0;
}

template <class Unit, class Char> int CompareFolded(const Char* a, const Char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int fa = int(FoldUnit(Unit(a[i]))), fb = int(FoldUnit(Unit(b[i])));
        if (fa != fb || fa == 0)
            return fa - fb;
    }
    return 0;
}

template <class Char, class Compare>
Char* Find(const Char* text, const Char* pattern, Compare compare)
{
    size_t length = LengthOf(pattern);
    for (const Char* at = text;; ++at) {
        // The match is tried before the NUL test, so an empty pattern matches at text. At the end
        // of text the comparison fails because the text's NUL differs from a pattern unit.
        if (compare(at, pattern, length) == 0)
            return const_cast<Char*>(at);
        if (!*at)
            return nullptr;
    }
}

template <class Char> Char* LowerInPlace(Char* text)
{
    for (Char* at = text; *at; ++at)
        if (*at >= 'A' && *at <= 'Z')
            *at = Char(*at + ('a' - 'A'));
    return text;
}

} // namespace

size_t Strlen(const char* text)
{
    return std::strlen(text);
}
size_t Strlen(const char16_t* text)
{
    return LengthOf(text);
}

size_t Strlcpy(char* dest, const char* source, size_t capacity)
{
    return CopyBounded(dest, source, capacity);
}

size_t Strlcpy(char16_t* dest, const char16_t* source, size_t capacity)
{
    return CopyBounded(dest, source, capacity);
}

char* Strcpy(char* dest, const char* source)
{
    return std::strcpy(dest, source);
}

char16_t* Strcpy(char16_t* dest, const char16_t* source)
{
    size_t i = 0;
    for (; source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

char* Strncpy(char* dest, const char* source, size_t count)
{
    return CopyPadded(dest, source, count);
}

char16_t* Strncpy(char16_t* dest, const char16_t* source, size_t count)
{
    return CopyPadded(dest, source, count);
}

char* Strcat(char* dest, const char* source)
{
    Strcpy(dest + LengthOf(dest), source);
    return dest;
}

int Strcmp(const char* a, const char* b)
{
    return CompareUnits<unsigned char>(a, b, size_t(-1));
}

int Strcmp(const char16_t* a, const char16_t* b)
{
    return CompareUnits<char16_t>(a, b, size_t(-1));
}

int Strncmp(const char* a, const char* b, size_t count)
{
    return CompareUnits<unsigned char>(a, b, count);
}

char* Strchr(const char* text, int c)
{
    for (;; ++text) {
        // The NUL is tested after the match, so c == 0 returns the terminator.
        if (int(static_cast<signed char>(*text)) == c)
            return const_cast<char*>(text);
        if (!*text)
            return nullptr;
    }
}

char* Strrchr(const char* text, int c)
{
    const char* found = nullptr;
    for (;; ++text) {
        // Each later match overwrites found, leaving the last one.
        if (int(static_cast<signed char>(*text)) == c)
            found = text;
        if (!*text)
            return const_cast<char*>(found);
    }
}

char16_t* Strchr(const char16_t* text, char16_t c)
{
    for (;; ++text) {
        if (*text == c)
            return const_cast<char16_t*>(text);
        if (!*text)
            return nullptr;
    }
}

char* Strstr(const char* text, const char* pattern)
{
    return Find(text, pattern, CompareUnits<unsigned char, char>);
}

char16_t* Strstr(const char16_t* text, const char16_t* pattern)
{
    return Find(text, pattern, CompareUnits<char16_t, char16_t>);
}

int Stricmp(const char* a, const char* b)
{
    return CompareFolded<unsigned char>(a, b, size_t(-1));
}

int Stricmp(const char16_t* a, const char16_t* b)
{
    return CompareFolded<char16_t>(a, b, size_t(-1));
}

int Strnicmp(const char* a, const char* b, size_t count)
{
    return CompareFolded<unsigned char>(a, b, count);
}

char* Stristr(const char* text, const char* pattern)
{
    return Find(text, pattern, CompareFolded<unsigned char, char>);
}

char* Strlwr(char* text)
{
    return LowerInPlace(text);
}
char16_t* Strlwr(char16_t* text)
{
    return LowerInPlace(text);
}

char* Strtok(char* text, const char* delimiters, char** context)
{
    char* at = text ? text : *context;
    if (!at)
        return nullptr;
    at += std::strspn(at, delimiters);
    // Only delimiters remained, so context is left on the NUL and every later call with a null
    // text also returns null.
    if (!*at) {
        *context = at;
        return nullptr;
    }
    char* end = at + std::strcspn(at, delimiters);
    // A token ending at the string's end leaves context on the NUL instead of stepping past it.
    if (*end)
        *end++ = 0;
    *context = end;
    return at;
}

void* Memset16(void* dest, unsigned short value, size_t count)
{
    auto* units = static_cast<unsigned char*>(dest);
    // memcpy writes each unit in host byte order without needing dest to be 2-byte aligned.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(units + 2 * i, &value, 2);
    return dest;
}

} // namespace Qorv::StdC
