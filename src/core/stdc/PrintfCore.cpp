// The formatting core of the printf family, one instantiation per text width.
// Literal runs go to the writer in one call each; every conversion is built in
// a local buffer and written with its padding.
#include "core/stdc/PrintfCore.h"

#include "core/stdc/StringConversion.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Qorv::StdC::SprintfLocal {

// Replacement text printed for a null string argument, one per source width, so String measures
// and converts it exactly like the caller's text.
const char kStringNull8[] = "(null)";
const char16_t kStringNull16[] = u"(null)";
const char32_t kStringNull32[] = U"(null)";

namespace {

// Conversion buffer: integers and characters need 1032 units; a float's text
// needs kFloatTextUnits; a 16-bit or 32-bit string of kMaxForeignString units
// needs up to four UTF-8 bytes per unit.
template <class Char>
constexpr size_t kBufferUnits = sizeof(Char) == 1 ? 4 * (kMaxForeignString + 1) : kFloatTextUnits;

// Wraps the writer and counts every unit offered before the writer sees it, so the count used for
// '%n' and for the result includes units a bounded writer dropped.
template <class Char> struct Sink {
    WriteFunction<Char> writer;
    void* context;
    long long count = 0;

    // Zero-length pieces are counted but never passed to the writer; a piece fails only when the
    // writer returns -1, and any other return, even fewer units than offered, counts as success.
    bool Write(const Char* data, size_t n)
    {
        count += (long long)n;
        return n == 0
            || writer(data, (unsigned long)n, context, kWriteFunctionStateIntermediate) != -1;
    }
    // Sends the fill one unit at a time and stops at the first writer failure; n <= 0 writes
    // nothing.
    bool Pad(Char unit, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!Write(&unit, 1))
                return false;
        return true;
    }
};

// Writes `text` padded to the width.
template <class Char>
bool WritePadded(Sink<Char>& sink, const FormatData& fd, const Char* text, size_t length)
{
    // Pad is the shortfall to the width; text already at least as wide as the width goes out
    // without fill.
    int pad = fd.mWidth > int(length) ? fd.mWidth - int(length) : 0;
    if (pad == 0)
        return sink.Write(text, length);
    if (fd.mAlignment == kAlignLeft)
        return sink.Write(text, length) && sink.Pad(' ', pad);
    if (fd.mAlignment == kAlignRight)
        return sink.Pad(' ', pad) && sink.Write(text, length);
    // Zero fill goes after a leading sign or space: with width 6, "-42" becomes "-" then "000"
    // then "42", giving "-00042".
    size_t head = length > 0 && (text[0] == ' ' || text[0] == '+' || text[0] == '-') ? 1 : 0;
    return sink.Write(text, head) && sink.Pad('0', pad) && sink.Write(text + head, length - head);
}

// Flags that only Resolve interprets, kept apart from FormatData because alignment depends on the
// conversion letter, plus whether the directive is to be performed.
struct ParseState {
    bool valid = true;
    bool left = false;
    bool zero = false;
    bool precisionGiven = false;
};

// Consumes flags in any order and number; '+' wins over ' ' whichever comes first, since ' ' is
// ignored once plus is set and '+' always overwrites.
template <class Char> const Char* ParseFlags(const Char* p, FormatData& fd, ParseState& ps)
{
    for (;; ++p) {
        switch (*p) {
        case '-':
            ps.left = true;
            break;
        case '0':
            ps.zero = true;
            break;
        case '+':
            fd.mSignMode = kSignPlus;
            break;
        case ' ':
            if (fd.mSignMode != kSignPlus)
                fd.mSignMode = kSignSpace;
            break;
        case '#':
            fd.mAlternateForm = true;
            break;
        case '\'':
            fd.mGrouping = true;
            break;
        default:
            return p;
        }
    }
}

// Decimal digits, saturating above any accepted value.
template <class Char> const Char* ParseNumber(const Char* p, int& value)
{
    // Once the value passes 100000 further digits are ignored, so a long digit run cannot overflow
    // int and still ends above the 1024 limits.
    value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value > 100000 ? value : value * 10 + int(*p - '0');
    return p;
}

template <class Char>
const Char* ParseWidth(const Char* p, FormatData& fd, ParseState& ps, ArgList& args)
{
    // Held as long long so negating a '*' argument of INT_MIN cannot overflow.
    long long width = 0;
    if (*p == '*') {
        width = va_arg(args.ap, int);
        ++p;
    } else {
        int digits = 0;
        p = ParseNumber(p, digits);
        width = digits;
    }
    // A negative '*' width selects left alignment: an argument of -8 gives width 8 as if '-' were
    // given.
    if (width < 0) {
        ps.left = true;
        width = -width;
    }
    // An over-limit width marks the directive to be printed literally, while the stored width is
    // still clamped to kMaxWidth.
    if (width > kMaxWidth)
        ps.valid = false;
    fd.mWidth = int(width > kMaxWidth ? kMaxWidth : width);
    return p;
}

template <class Char>
const Char* ParsePrecision(const Char* p, FormatData& fd, ParseState& ps, ArgList& args)
{
    if (*p != '.')
        return p;
    // Set even for a bare '.', where ParseNumber reads no digits and leaves 0, so "%.f" means
    // precision 0.
    ps.precisionGiven = true;
    if (*++p == '*') {
        int precision = va_arg(args.ap, int);
        // A negative '*' precision is clamped to 0 and precisionGiven stays set.
        fd.mPrecision = precision < 0 ? 0 : precision;
        return p + 1;
    }
    return ParseNumber(p, fd.mPrecision);
}

// The shared length modifiers, and 'q' for "ll" (printf only).
template <class Char> const Char* ParseModifier(const Char* p, FormatData& fd)
{
    // 'q' is caught before the shared parser; a null result from that parser is handled by
    // ParseSpec.
    if (*p == 'q') {
        fd.mModifier = kModLongLong;
        return p + 1;
    }
    return FormatLocal::ParseModifier(p, fd.mModifier);
}

bool IsCharOrString(int c)
{
    return c == 'c' || c == 's' || c == 'C' || c == 'S';
}

bool IsFloat(int c)
{
    switch (c) {
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return true;
    default:
        return false;
    }
}

bool IsInteger(int c)
{
    switch (c) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'b':
    case 'p':
    case 'n':
        return true;
    default:
        return false;
    }
}

// Character and string conversions accept only kModNone, kModLong, kModShort, kModI8, kModI16 and
// kModI32; every other conversion accepts any modifier here.
bool ModifierAllowed(int conversion, int modifier)
{
    if (!IsCharOrString(conversion))
        return true;
    return modifier == kModNone || modifier == kModLong || modifier == kModShort
        || modifier == kModI8 || modifier == kModI16 || modifier == kModI32;
}

// Applies the conversion's rules to the parsed flags: alignment, defaults
// and validity.
void Resolve(FormatData& fd, ParseState& ps)
{
    int c = fd.mConversion;
    // Zero fill is dropped with '-', for characters and strings, and for integers with an explicit
    // precision; floats and '%' keep it.
    bool zeroFill
        = ps.zero && !ps.left && !IsCharOrString(c) && !(IsInteger(c) && ps.precisionGiven);
    fd.mAlignment = ps.left ? kAlignLeft : (zeroFill ? kAlignZeroFill : kAlignRight);
    // Any letter outside these groups makes the whole directive print literally.
    if (c != '%' && !IsCharOrString(c) && !IsFloat(c) && !IsInteger(c))
        ps.valid = false;
    // Strings take any precision as a length cap; other conversions above kMaxPrecision are
    // invalid.
    if (fd.mPrecision > kMaxPrecision && c != 's' && c != 'S' && ps.precisionGiven)
        ps.valid = false;
    if (!ModifierAllowed(c, fd.mModifier))
        ps.valid = false;
    // Defaults when no precision is given: 6 for floats, 1 for integers, INT_MAX otherwise so
    // strings are measured up to their NUL.
    if (!ps.precisionGiven)
        fd.mPrecision = IsFloat(c) ? 6 : (IsInteger(c) ? 1 : INT_MAX);
}

// Parses the directive after its '%'. Returns the position after its
// last unit; `ps.valid` tells whether it is a conversion to perform.
template <class Char>
const Char* ParseSpec(const Char* p, FormatData& fd, ParseState& ps, ArgList& args)
{
    // Flags, width, precision, then modifier: each '*' consumes its int argument in format order,
    // so the conversion's own argument is read after them.
    p = ParseFlags(p, fd, ps);
    p = ParseWidth(p, fd, ps, args);
    p = ParsePrecision(p, fd, ps, args);
    const Char* after = ParseModifier(p, fd);
    if (!after) { // a bad "I" modifier ends with the unit after the 'I'
        ps.valid = false;
        // The p[1] test keeps the returned position from stepping past the format's NUL when the
        // 'I' is its last unit.
        return p[1] ? p + 2 : p + 1;
    }
    p = after;
    // A format ending inside a directive is invalid; returning at the NUL lets FormatSpec write
    // the partial directive literally and the main loop then stops.
    if (!*p) {
        ps.valid = false;
        return p;
    }
    fd.mConversion = int(*p);
    Resolve(fd, ps);
    return p + 1;
}

// Holds the value as an unsigned magnitude, 128-bit when isWide and 64-bit otherwise, with the
// sign kept apart so FormatInteger never negates.
struct IntegerArg {
    unsigned __int128 wide = 0;
    uint64_t magnitude = 0;
    bool negative = false;
    bool isWide = false;
};

// Narrow sizes are read as the promoted int and then cut down, so "%hhd" of 200 prints -56.
int64_t FetchSigned(int modifier, ArgList& args)
{
    switch (modifier) {
    case kModChar:
    case kModI8:
        return int8_t(va_arg(args.ap, int));
    case kModShort:
    case kModI16:
        return int16_t(va_arg(args.ap, int));
    case kModLong:
        return va_arg(args.ap, long);
    case kModSize:
        return va_arg(args.ap, std::make_signed_t<size_t>);
    case kModPtrdiff:
        return va_arg(args.ap, ptrdiff_t);
    case kModLongLong:
    case kModMax:
    case kModI64:
        return va_arg(args.ap, long long);
    default:
        return va_arg(args.ap, int);
    }
}

// Narrow sizes are read as unsigned and then cut down, so "%hhu" of -1 prints 255.
uint64_t FetchUnsigned(int modifier, ArgList& args)
{
    switch (modifier) {
    case kModChar:
    case kModI8:
        return uint8_t(va_arg(args.ap, unsigned));
    case kModShort:
    case kModI16:
        return uint16_t(va_arg(args.ap, unsigned));
    case kModLong:
        return va_arg(args.ap, unsigned long);
    case kModSize:
        return va_arg(args.ap, size_t);
    case kModPtrdiff:
        return uint64_t(va_arg(args.ap, ptrdiff_t));
    case kModLongLong:
    case kModMax:
    case kModI64:
        return va_arg(args.ap, unsigned long long);
    default:
        return va_arg(args.ap, unsigned);
    }
}

IntegerArg FetchInteger(const FormatData& fd, ArgList& args)
{
    IntegerArg arg;
    bool isSigned = fd.mConversion == 'd' || fd.mConversion == 'i';
    if (fd.mModifier == kModI128) {
        arg.isWide = true;
        arg.wide = va_arg(args.ap, unsigned __int128);
        // The sign is tested through a signed view of the 128-bit value; 0 - wide then yields the
        // magnitude with unsigned arithmetic, which also covers the minimum value.
        arg.negative = isSigned && __int128(arg.wide) < 0;
        if (arg.negative)
            arg.wide = 0 - arg.wide;
    } else if (isSigned) {
        int64_t value = FetchSigned(fd.mModifier, args);
        arg.negative = value < 0;
        // 0 - uint64_t(value) gives the magnitude without signed overflow even for INT64_MIN,
        // which has no positive int64_t.
        arg.magnitude = arg.negative ? 0 - uint64_t(value) : uint64_t(value);
    } else {
        arg.magnitude = FetchUnsigned(fd.mModifier, args);
    }
    return arg;
}

// Stores the count so far for '%n'.
void StoreCount(int modifier, long long count, ArgList& args)
{
    // The pointer is always consumed so later arguments stay in step, even when it is null and
    // nothing is stored.
    void* target = va_arg(args.ap, void*);
    if (!target)
        return;
    switch (modifier) {
    case kModChar:
    case kModI8:
        *static_cast<signed char*>(target) = static_cast<signed char>(count);
        break;
    case kModShort:
    case kModI16:
        *static_cast<short*>(target) = short(count);
        break;
    case kModLong:
    case kModSize:
    case kModPtrdiff:
        *static_cast<long*>(target) = long(count);
        break;
    case kModLongLong:
    case kModMax:
    case kModI64:
        *static_cast<long long*>(target) = count;
        break;
    default:
        *static_cast<int*>(target) = int(count > INT_MAX ? INT_MAX : count);
        break;
    }
}

// Bits per unit of a character or string argument.
template <class Char> int ArgumentBits(const FormatData& fd)
{
    // An explicit size modifier decides the width; otherwise an 8-bit format reads 'c' and 's' as
    // 8-bit and 'C' and 'S' as 16-bit, and a 16-bit format reads only 's' as 16-bit and the rest
    // as 8-bit.
    if (int bits = FormatLocal::ModifierTextBits(fd.mModifier))
        return bits;
    if (sizeof(Char) == 1)
        return fd.mConversion == 'c' || fd.mConversion == 's' ? 8 : 16;
    return fd.mConversion == 's' ? 16 : 8;
}

// Stops at limit as well as at the NUL, so with a precision no more than that many units are read.
template <class T> size_t MeasureUpTo(const T* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n])
        ++n;
    return n;
}

template <class Char> struct Converter {
    Sink<Char>& sink;
    FormatData& fd;
    ArgList& args;
    Char buffer[kBufferUnits<Char>]; // left uninitialised: only written parts are read

    Converter(Sink<Char>& s, FormatData& f, ArgList& a)
        : sink(s)
        , fd(f)
        , args(a)
    {
    }

    // Integer text is built backwards from this end.
    Char* End() { return buffer + kBufferUnits<Char>; }

    bool Integer()
    {
        IntegerArg arg = FetchInteger(fd, args);
        // FormatInteger fills the buffer from the end and returns the first unit, so the text
        // length is End() - start.
        Char* start = arg.isWide ? FormatInteger(fd, arg.wide, arg.negative, End())
                                 : FormatInteger(fd, arg.magnitude, arg.negative, End());
        return WritePadded(sink, fd, start, size_t(End() - start));
    }
    bool Pointer()
    {
        // Pointers reuse the hexadecimal integer path with precision 1; the alternate-form flag
        // stays in fd for FormatInteger.
        fd.mConversion = 'x';
        fd.mPrecision = 1;
        auto value = uint64_t(reinterpret_cast<uintptr_t>(va_arg(args.ap, void*)));
        Char* start = FormatInteger(fd, value, false, End());
        return WritePadded(sink, fd, start, size_t(End() - start));
    }
    bool Float()
    {
        // A long double is narrowed to double, so float text never carries more than double
        // precision.
        double value = fd.mModifier == kModLongDouble ? double(va_arg(args.ap, long double))
                                                      : va_arg(args.ap, double);
        return WritePadded(sink, fd, buffer, size_t(FormatFloat(fd, value, buffer)));
    }
    bool Character()
    {
        int value = va_arg(args.ap, int);
        // Only the low 8 or 16 bits of the promoted int are kept, chosen by the argument's bit
        // width.
        unsigned mask = sizeof(Char) == 1 || ArgumentBits<Char>(fd) == 8 ? 0xFFu : 0xFFFFu;
        buffer[0] = Char(unsigned(value) & mask);
        return WritePadded(sink, fd, buffer, 1);
    }
    // Returns false with `valid` cleared when a foreign string is too long.
    template <class T> bool String(const T* text, const T* nullText, bool& valid)
    {
        // A null pointer prints "(null)" of the same width, still cut by the precision: "%.3s" of
        // null gives "(nu".
        if (!text)
            text = nullText;
        size_t limit = size_t(fd.mPrecision);
        if constexpr (std::is_same_v<T, Char>) {
            return WritePadded(sink, fd, text, MeasureUpTo(text, limit));
        } else {
            // Measures at most one unit past kMaxForeignString, enough to detect an over-long
            // foreign string without scanning all of it.
            size_t length
                = MeasureUpTo(text, limit < kMaxForeignString + 1 ? limit : kMaxForeignString + 1);
            // Clears valid but returns true, so FormatSpec prints the directive literally rather
            // than treating this as a writer failure.
            if (length > kMaxForeignString) {
                valid = false;
                return true;
            }
            // Strlcpy converts into this width; on a negative result the length is taken from the
            // NUL it left in the buffer.
            int converted = Strlcpy(buffer, text, kBufferUnits<Char>, length);
            size_t n = converted < 0 ? MeasureUpTo(buffer, kBufferUnits<Char>) : size_t(converted);
            return WritePadded(sink, fd, buffer, n);
        }
    }
    bool AnyString(bool& valid)
    {
        // The pointer type read must match the chosen bit width; any width other than 8 or 16 is
        // read as 32-bit text.
        switch (ArgumentBits<Char>(fd)) {
        case 8:
            return String(va_arg(args.ap, const char*), kStringNull8, valid);
        case 16:
            return String(va_arg(args.ap, const char16_t*), kStringNull16, valid);
        default:
            return String(va_arg(args.ap, const char32_t*), kStringNull32, valid);
        }
    }
};

// Performs a parsed, valid conversion. Returns false when the writer failed;
// clears `valid` when the conversion turns out to be invalid.
template <class Char> bool Convert(Sink<Char>& sink, FormatData& fd, ArgList& args, bool& valid)
{
    Converter<Char> converter {sink, fd, args};
    switch (fd.mConversion) {
    case '%': {
        Char percent = '%';
        return WritePadded(sink, fd, &percent, 1);
    }
    case 'n':
        // Writes no output; it stores the units counted so far, including any a bounded writer
        // dropped.
        StoreCount(fd.mModifier, sink.count, args);
        return true;
    case 'p':
        return converter.Pointer();
    case 'c':
    case 'C':
        return converter.Character();
    case 's':
    case 'S':
        return converter.AnyString(valid);
    default:
        break;
    }
    // Anything reaching here passed Resolve, so it is a float letter or one of the integer letters
    // d, i, u, o, x, X, b.
    return IsFloat(fd.mConversion) ? converter.Float() : converter.Integer();
}

template <class Char> const Char* FindPercent(const Char* p)
{
    if constexpr (sizeof(Char) == 1) {
        // Finds the next '%' or, when there is none, the terminating NUL, so the literal run
        // reaches the end of the format.
        const char* found = std::strchr(p, '%');
        return found ? found : p + std::strlen(p);
    } else {
        while (*p && *p != '%')
            ++p;
        return p;
    }
}

// Handles the directive at `percent`; returns where the format goes on,
// or null when the writer failed.
template <class Char> const Char* FormatSpec(Sink<Char>& sink, const Char* percent, ArgList& args)
{
    // "%%" is handled before parsing: one '%' is written from the format itself and both units are
    // skipped, while "%5%" goes through Convert with padding.
    if (percent[1] == '%')
        return sink.Write(percent, 1) ? percent + 2 : nullptr;
    FormatData fd;
    ParseState ps;
    const Char* end = ParseSpec(percent + 1, fd, ps, args);
    // A writer failure aborts; an invalid parse, or a conversion that turned invalid such as an
    // over-long foreign string, writes the directive's source text literally instead.
    if (ps.valid && !Convert(sink, fd, args, ps.valid))
        return nullptr;
    if (!ps.valid && !sink.Write(percent, size_t(end - percent)))
        return nullptr;
    return end;
}

template <class Char> int Finish(Sink<Char>& sink, bool failed)
{
    // The end notification is sent even after a failure, and its return value is ignored.
    sink.writer(nullptr, 0, sink.context, kWriteFunctionStateEnd);
    // Counting in long long lets output beyond INT_MAX report -1 instead of wrapping.
    return failed || sink.count > INT_MAX ? -1 : int(sink.count);
}

} // namespace

template <class Char>
int FormatCore(WriteFunction<Char> writer, void* context, const Char* format, ArgList& args)
{
    Sink<Char> sink {writer, context};
    // A writer that refuses the begin state gets nothing formatted, though end is still sent and
    // the result is -1.
    if (writer(nullptr, 0, context, kWriteFunctionStateBegin) == -1)
        return Finish(sink, true);
    const Char* p = format;
    while (*p) {
        const Char* percent = FindPercent(p);
        // Literal text between directives goes out in one call; an empty run, when p is already at
        // a '%', is counted but not sent.
        if (!sink.Write(p, size_t(percent - p)))
            return Finish(sink, true);
        if (!*percent)
            break;
        p = FormatSpec(sink, percent, args);
        if (!p)
            return Finish(sink, true);
    }
    return Finish(sink, false);
}

// Only the char and char16_t instantiations are emitted.
template int FormatCore(WriteFunction<char>, void*, const char*, ArgList&);
template int FormatCore(WriteFunction<char16_t>, void*, const char16_t*, ArgList&);

} // namespace Qorv::StdC::SprintfLocal
