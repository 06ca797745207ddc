// Scans fuzzed input with a fuzzed format, in both text widths.
//
// Layout: byte 0 picks the width (bit 0 set: 16-bit, units from byte pairs);
// the rest is the format, a NUL, then the input. Every pointer argument
// points into one zeroed, aligned buffer large enough for anything a
// conversion can store from this input (at most four bytes per input unit
// plus a terminator), so no format can write out of bounds and no width is
// needed. The format is cut before its kMaxTargets-th '%' so it never takes
// more pointers than are passed.
#include "core/stdc/Scanf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr size_t kMaxTargets = 40;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int Scan16(const char16_t* input, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = Qorv::StdC::Vsscanf(input, format, args);
    va_end(args);
    return result;
}

template <class Char, size_t... I>
int ScanWithTargets(const Char* input, const Char* format, void* target, std::index_sequence<I...>)
{
    if constexpr (sizeof(Char) == 1)
        return Qorv::StdC::Sscanf(input, format, ((void)I, target)...);
    else
        return Scan16(input, format, ((void)I, target)...);
}

// Splits units at the first NUL into a terminated format and input; cuts
// the format before its kMaxTargets-th '%'. Returns the count of '%' kept.
template <class Char>
size_t Split(const std::vector<Char>& units, std::vector<Char>& format, std::vector<Char>& input)
{
    size_t i = 0, percents = 0;
    for (; i < units.size() && units[i] != 0; ++i) {
        if (units[i] == '%' && ++percents == kMaxTargets)
            break;
        format.push_back(units[i]);
    }
    if (percents == kMaxTargets)
        --percents;
    while (i < units.size() && units[i] != 0)
        ++i;
    input.assign(units.begin() + long(i < units.size() ? i + 1 : i), units.end());
    format.push_back(0);
    input.push_back(0);
    return percents;
}

template <class Char> void Run(const std::vector<Char>& units)
{
    std::vector<Char> format, input;
    size_t percents = Split(units, format, input);
    // 16-byte aligned storage for every destination type, long double included.
    std::vector<long double> storage((4 * (input.size() + 2) + 64) / sizeof(long double) + 1);
    int result = ScanWithTargets(
        input.data(), format.data(), storage.data(), std::make_index_sequence<kMaxTargets>());
    Check(result >= -1 && result <= int(percents));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        std::vector<char16_t> units;
        for (size_t i = 1; i + 1 < size; i += 2)
            units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
        Run(units);
    } else {
        Run(std::vector<char>(data + 1, data + size));
    }
    return 0;
}
