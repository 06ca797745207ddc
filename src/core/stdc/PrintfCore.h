#pragma once
// Internal to the printf family: the formatting core shared by both widths
// and the builders of one conversion's text.

#include "core/stdc/ArgList.h"
#include "core/stdc/FormatModifier.h"
#include "core/stdc/Printf.h"

#include <climits>
#include <cstddef>

namespace Qorv::StdC::SprintfLocal {

enum Alignment { kAlignLeft = 0, kAlignRight = 1, kAlignZeroFill = 2 };
enum SignMode { kSignMinus = 1, kSignPlus = 2, kSignSpace = 3 };

using enum FormatLocal::Modifier; // 'q' is taken as kModLongLong too

constexpr int kMaxWidth = 1024;
constexpr int kMaxPrecision = 1024;
// Longest source string of another width that a conversion takes.
constexpr size_t kMaxForeignString = 1031;

struct FormatData {
    int mAlignment = kAlignRight;
    int mSignMode = kSignMinus;
    bool mAlternateForm = false;
    int mWidth = 0;
    int mPrecision = INT_MAX; // INT_MAX: not given
    int mModifier = kModNone;
    int mConversion = 0;
    char mDecimalPoint = '.';
    bool mGrouping = false;
    char mGroupSeparator = ',';
};

extern const char kStringNull8[];
extern const char16_t kStringNull16[];
extern const char32_t kStringNull32[];

// Units of the float text buffer: sign, 309 integer digits with separators,
// the point and kMaxPrecision fraction digits.
constexpr int kFloatTextUnits = 1600;

// Writes the text of an integer conversion backwards ending at `end`; returns
// its first unit. `magnitude` is the value (its magnitude for signed ones).
template <class Char, class UInt>
Char* FormatInteger(const FormatData& fd, UInt magnitude, bool negative, Char* end);

// Writes the text of a floating conversion into `out` (kFloatTextUnits);
// returns its length.
template <class Char> int FormatFloat(const FormatData& fd, double value, Char* out);

template <class Char>
using WriteFunction = int (*)(const Char*, unsigned long, void*, WriteFunctionState);

// Formats `format` through `writer`; returns the count or -1.
template <class Char>
int FormatCore(WriteFunction<Char> writer, void* context, const Char* format, ArgList& args);

} // namespace Qorv::StdC::SprintfLocal
