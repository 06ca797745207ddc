/*
 * Plain loops over zero-terminated 16-bit units: length, bounded copy, compare, append, duplicate,
 * in-place replace, and conversion to and from UTF-8 with at most three bytes per unit. The
 * bounded copy functions write up to n units and then a terminator, so callers size dst for n + 1
 * units.
 */
#include "engine/txutility/TXUString.h"

namespace tarnex {

int TXUString::strlen(const char16_t* s)
{
    if (s == nullptr)
        return 0;
    int n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

char16_t* TXUString::strncpy(char16_t* dst, const char16_t* src, unsigned n)
{
    if (n == 0)
        return dst;
    for (unsigned i = 0; i < n; ++i) {
        dst[i] = src[i];
        if (src[i] == 0)
            return dst;
    }
    // Reached only when n units were copied without meeting a terminator.
    dst[n] = 0;
    return dst;
}

char16_t* TXUString::strncpy(char16_t* dst, const char* src, unsigned n)
{
    if (n == 0)
        return dst;
    for (unsigned i = 0; i < n; ++i) {
        // Going through unsigned char maps bytes 0x80 to 0xFF to units 0x80 to 0xFF instead of
        // sign-extending them.
        dst[i] = static_cast<char16_t>(static_cast<unsigned char>(src[i]));
        if (src[i] == 0)
            return dst;
    }
    dst[n] = 0;
    return dst;
}

int TXUString::strncmp(const char16_t* a, const char16_t* b, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        // Both units are equal here, so a terminator in a means both strings ended together.
        if (a[i] == 0)
            return 0;
    }
    return 0;
}

char16_t* TXUString::strncat(char16_t* dst, const char16_t* src, unsigned n)
{
    // Appending starts at dst's terminator, which the first copied unit overwrites.
    char16_t* end = dst + strlen(dst);
    for (unsigned i = 0; i < n; ++i) {
        end[i] = src[i];
        if (src[i] == 0)
            return dst;
    }
    end[n] = 0;
    return dst;
}

char16_t* TXUString::strdup(const char16_t* s)
{
    if (s == nullptr)
        return nullptr;
    const int n = strlen(s);
    char16_t* copy = new char16_t[static_cast<unsigned>(n) + 1];
    if (copy == nullptr)
        return nullptr;
    // i runs to n inclusive so the terminator is copied too.
    for (int i = 0; i <= n; ++i)
        copy[i] = s[i];
    return copy;
}

void TXUString::nReplace(char16_t* s, char16_t from, char16_t to, int n)
{
    for (int i = 0; i < n && s[i] != 0; ++i) {
        if (s[i] == from)
            s[i] = to;
    }
}

void TXUString::convertToUTF8(char* out, const char16_t* in, int n)
{
    int o = 0;
    for (int i = 0; i < n && in[i] != 0; ++i) {
        const unsigned u = in[i];
        if (u < 0x80) {
            out[o++] = static_cast<char>(u);
        } else if (u <= 0x7FF) {
            // Example: unit 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
            out[o++] = static_cast<char>(0xC0 | (u >> 6));
            out[o++] = static_cast<char>(0x80 | (u & 0x3F));
        } else if (u != 0xFFFF) {
            out[o++] = static_cast<char>(0xE0 | (u >> 12));
            out[o++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    out[o] = '\0';
}

char16_t* TXUString::utf8ncpy(char16_t* out, const char* in, int n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    int written = 0;
    while (written < n) {
        const unsigned lead = p[0];
        if (lead == 0)
            break;
        if (lead <= 0x7E) {
            out[written++] = static_cast<char16_t>(lead);
            p += 1;
        } else if (lead <= 0xDF && p[1] != 0) {
            // Example: bytes 0xC3 0xA9 give (0x30C0 & 0x7C0) | 0x29 = 0xE9. A zero second byte
            // fails the test above and ends the copy.
            out[written++] = static_cast<char16_t>(((lead << 6) & 0x7C0) | (p[1] & 0x3F));
            p += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && p[1] != 0 && p[2] != 0 && n - written >= 2) {
            out[written++]
                = static_cast<char16_t>((lead << 12) | ((p[1] << 6) & 0xFC0) | (p[2] & 0x3F));
            p += 3;
        } else {
            break;
        }
    }
    out[written] = 0;
    return out + written;
}

} // namespace tarnex
