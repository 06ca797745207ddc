// Formats fuzzed formats, one directive at a time, in both text widths.
//
// Layout: byte 0 is the bounded capacity, then the format, a NUL and the
// bytes that %s arguments point to. The harness splits the format into
// segments of literal text and at most one directive, mirroring the
// directive grammar to pass the one argument of the right type ('*' is
// replaced by '9' so no other argument is read). Checks: the count matches
// the unbounded output, a bounded output is a terminated prefix of it, and a
// null buffer counts the same.
#include "core/stdc/Printf.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

enum class ArgType {
    kNone,
    kInt,
    kLong,
    kLongLong,
    kSize,
    kPtrdiff,
    kInt128,
    kDouble,
    kLongDouble,
    kString,
    kCount
};

const char* SkipModifier(const char* p, std::string& modifier)
{
    static const char* const kModifiers[]
        = {"hh", "h", "ll", "l", "q", "j", "z", "t", "L", "I8", "I16", "I32", "I64", "I128"};
    for (const char* m : kModifiers) {
        size_t n = std::strlen(m);
        if (std::strncmp(p, m, n) == 0) {
            modifier = m;
            return p + n;
        }
    }
    if (*p == 'I') { // a bad "I" modifier ends with the unit after it
        modifier = "bad";
        return p[1] ? p + 2 : p + 1;
    }
    return p;
}

ArgType TypeOf(int conversion, const std::string& m)
{
    if (m == "bad" || conversion == 0)
        return ArgType::kNone;
    if (std::strchr("diuoxXb", conversion)) {
        if (m == "I128")
            return ArgType::kInt128;
        if (m == "ll" || m == "q" || m == "j" || m == "I64")
            return ArgType::kLongLong;
        if (m == "l")
            return ArgType::kLong;
        if (m == "z")
            return ArgType::kSize;
        return m == "t" ? ArgType::kPtrdiff : ArgType::kInt;
    }
    if (std::strchr("eEfFgGaA", conversion))
        return m == "L" ? ArgType::kLongDouble : ArgType::kDouble;
    if (conversion == 'c' || conversion == 'C')
        return ArgType::kInt;
    if (conversion == 's' || conversion == 'S' || conversion == 'p')
        return ArgType::kString;
    return conversion == 'n' ? ArgType::kCount : ArgType::kNone;
}

// Ends the segment that starts at `p` (literal text, then one directive).
const char* NextSegment(const char* p, ArgType& type)
{
    type = ArgType::kNone;
    while (*p && *p != '%')
        ++p;
    if (!*p)
        return p;
    if (p[1] == '%')
        return p + 2;
    ++p;
    while (*p && std::strchr("-0+ #'", *p))
        ++p;
    while ((*p >= '0' && *p <= '9') || *p == '*')
        ++p;
    if (*p == '.')
        for (++p; (*p >= '0' && *p <= '9') || *p == '*'; ++p) { }
    std::string modifier;
    const char* after = SkipModifier(p, modifier);
    if (modifier == "bad")
        return after;
    type = TypeOf(*after, modifier);
    return *after ? after + 1 : after;
}

struct Arguments {
    const void* text;
    size_t textBytes;
    long long count = 0;
};

template <class Char>
int Call(Char* buffer, size_t capacity, const Char* format, ArgType type, Arguments& args)
{
    using namespace Qorv::StdC;
    switch (type) {
    case ArgType::kInt:
        return Snprintf(buffer, capacity, format, -123456);
    case ArgType::kLong:
        return Snprintf(buffer, capacity, format, -1234567890123L);
    case ArgType::kLongLong:
        return Snprintf(buffer, capacity, format, 9876543210LL);
    case ArgType::kSize:
        return Snprintf(buffer, capacity, format, size_t(12345));
    case ArgType::kPtrdiff:
        return Snprintf(buffer, capacity, format, ptrdiff_t(-77));
    case ArgType::kInt128:
        return Snprintf(buffer, capacity, format, static_cast<__int128>(-5) << 70);
    case ArgType::kDouble:
        return Snprintf(buffer, capacity, format, -1234.5678e-3);
    case ArgType::kLongDouble:
        return Snprintf(buffer, capacity, format, 6.25e100L);
    case ArgType::kString:
        return Snprintf(buffer, capacity, format, args.text);
    case ArgType::kCount:
        return Snprintf(buffer, capacity, format, &args.count);
    default:
        return Snprintf(buffer, capacity, format);
    }
}

template <class Char>
void CheckSegment(
    const Char* segment, size_t length, size_t capacity, ArgType type, Arguments& args)
{
    // Room for the literal text, a string argument and any other conversion.
    std::vector<Char> full(length + args.textBytes + 8192), bounded(capacity + 1, Char(0x55));
    int count = Call(full.data(), full.size(), segment, type, args);
    Check(count >= 0 && size_t(count) < full.size() && full[size_t(count)] == 0);
    Check(Call(static_cast<Char*>(nullptr), 0, segment, type, args) == count);
    Check(Call(bounded.data(), capacity, segment, type, args) == count);
    if (capacity == 0) {
        Check(bounded[0] == Char(0x55));
        return;
    }
    size_t kept = 0;
    while (kept < capacity && bounded[kept])
        ++kept;
    Check(kept < capacity && kept <= size_t(count));
    Check(std::equal(bounded.begin(), bounded.begin() + long(kept), full.begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t capacity = data[0] % 40;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string format = rest.substr(0, rest.find('\0'));
    for (char& c : format)
        c = c == '*' ? '9' : c;
    // The text bytes, terminated for 8-, 16- and 32-bit reads, 4-byte aligned.
    std::string textBytes = rest.size() > format.size() ? rest.substr(format.size() + 1) : "";
    std::vector<char32_t> text(textBytes.size() / 4 + 2, 0);
    std::memcpy(text.data(), textBytes.data(), textBytes.size());
    Arguments args {text.data(), textBytes.size()};

    for (const char* p = format.c_str(); *p;) {
        ArgType type;
        const char* end = NextSegment(p, type);
        std::string segment(p, end);
        CheckSegment(segment.c_str(), segment.size(), capacity, type, args);
        std::u16string wide(segment.begin(), segment.end());
        CheckSegment(wide.c_str(), wide.size(), capacity, type, args);
        p = end;
    }
    return 0;
}
