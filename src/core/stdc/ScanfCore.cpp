// The scanning core, one instantiation per text width: white space in the
// format skips input white space, literals must match, and each '%'
// directive converts into the next pointer argument.
#include "core/stdc/ScanfCore.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Qorv::StdC::ScanfLocal {
namespace {

// Shared across directives. assigned counts the conversions that stored a value; failed is set on
// undecodable UTF-8 and makes ScanCore return -1 whatever was assigned.
struct ScanState {
    int assigned = 0;
    bool failed = false; // ends with -1
};

enum class Step { kContinue, kStop };

template <class Char> const Char* ParseWidth(const Char* p, FormatData& fd)
{
    if (*p == '*') {
        fd.mFlags |= kFlagSuppress;
        return p + 1;
    }
    if (*p < '0' || *p > '9')
        return p;
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        width = width > 100000000 ? width : width * 10 + int(*p - '0');
    fd.mWidth = width;
    fd.mFlags |= kFlagWidth;
    return p;
}

// A set after its '['; null when it is not closed.
template <class Char> const Char* ParseSet(const Char* p, FormatData& fd)
{
    bool negate = *p == '^';
    p += negate ? 1 : 0;
    // A ']' right after '[' or '[^' is a member of the set, not its end.
    if (*p == ']')
        fd.AddToSet(*p++);
    for (; *p && *p != ']'; ++p) {
        unsigned first = unsigned(*p);
        unsigned last = first;
        // A '-' between two units makes a range; a '-' placed first or just before ']' is itself a
        // member. Example: [a-c] adds a, b and c.
        if (p[1] == '-' && p[2] && p[2] != ']') {
            last = unsigned(p[2]);
            p += 2;
        }
        if (first > 255) // wide units belong to a set only through its NUL
            continue;
        // A reversed range adds only its first unit, and every range is clipped at 255, so [z-a]
        // adds just z.
        last = last < first ? first : (last > 255 ? 255 : last);
        for (unsigned c = first; c <= last; ++c)
            fd.AddToSet(c);
    }
    if (!*p)
        return nullptr;
    // Negation flips all 256 bits once the set is built. This makes NUL a member and, since InSet
    // maps wide units to 0, every wide unit as well.
    if (negate)
        for (uint32_t& bits : fd.mCharSet)
            bits = ~bits;
    return p + 1;
}

bool IsIntegerConversion(int c)
{
    // The test c > 0 is needed because strchr would find the terminating NUL for 0; c < 128 keeps
    // wide units from being truncated onto a letter.
    return c > 0 && c < 128 && std::strchr("duioxXbpn", c) != nullptr;
}
bool IsFloatConversion(int c)
{
    return c > 0 && c < 128 && std::strchr("aAeEfFgG", c) != nullptr;
}
bool IsTextConversion(int c)
{
    return c > 0 && c < 128 && std::strchr("cCsS[", c) != nullptr;
}

// Floating conversions take only kModNone, kModLong or kModLongDouble; integers take anything but
// kModLongDouble; text takes only the six modifiers listed last.
bool ModifierAllowed(const FormatData& fd)
{
    int c = fd.mConversion, m = fd.mModifier;
    if (IsFloatConversion(c))
        return m == kModNone || m == kModLong || m == kModLongDouble;
    if (IsIntegerConversion(c))
        return m != kModLongDouble;
    return m == kModNone || m == kModShort || m == kModLong || m == kModI8 || m == kModI16
        || m == kModI32;
}

// Parses the directive after its '%'; null when it is invalid.
template <class Char> const Char* ParseSpec(const Char* p, FormatData& fd)
{
    p = ParseWidth(p, fd);
    p = FormatLocal::ParseModifier(p, fd.mModifier);
    if (!p || !*p)
        return nullptr;
    fd.mConversion = int(*p++);
    int c = fd.mConversion;
    if (!IsIntegerConversion(c) && !IsFloatConversion(c) && !IsTextConversion(c))
        return nullptr;
    if (!ModifierAllowed(fd))
        return nullptr;
    // 's' reads through the set machinery: every 8-bit value except space and '\t' to '\r' is a
    // member, so ScanMembers stops at white space.
    if (c == 's' || c == 'S') {
        for (unsigned u = 0; u < 256; ++u)
            if (!(u == ' ' || (u >= '\t' && u <= '\r')))
                fd.AddToSet(u);
    }
    return c == '[' ? ParseSet(p, fd) : p;
}

void StoreInteger(const FormatData& fd, void* target, uint64_t value)
{
    if (fd.mConversion == 'p') {
        *static_cast<void**>(target) = reinterpret_cast<void*>(uintptr_t(value));
        return;
    }
    // The modifier picks the store width. kModI128 never arrives here because Convert and
    // StoreConsumed skip it, and any modifier not listed stores 32 bits.
    switch (fd.mModifier) {
    case kModChar:
    case kModI8:
        *static_cast<uint8_t*>(target) = uint8_t(value);
        break;
    case kModShort:
    case kModI16:
        *static_cast<uint16_t*>(target) = uint16_t(value);
        break;
    case kModLong:
        *static_cast<unsigned long*>(target) = static_cast<unsigned long>(value);
        break;
    case kModSize:
    case kModPtrdiff:
        *static_cast<size_t*>(target) = size_t(value);
        break;
    case kModLongLong:
    case kModMax:
    case kModI64:
        *static_cast<uint64_t*>(target) = value;
        break;
    default:
        *static_cast<uint32_t*>(target) = uint32_t(value);
        break;
    }
}

void StoreFloat(const FormatData& fd, void* target, double value)
{
    // Without a modifier a float is stored, and finite doubles beyond the largest float become an
    // infinity of the same sign.
    if (fd.mModifier == kModNone) {
        float f = std::fabs(value) > 3.4028234663852886e38 && !std::isinf(value)
            ? float(std::copysign(INFINITY, value))
            : float(value);
        *static_cast<float*>(target) = f;
    } else if (fd.mModifier == kModLongDouble) {
        *static_cast<long double*>(target) = value;
    } else {
        *static_cast<double*>(target) = value;
    }
}

template <class Char> int DestinationBits(const FormatData& fd)
{
    // A modifier for which ModifierTextBits is nonzero wins. Otherwise 'c', 's' and '[' take the
    // input's own width and 'C', 'S' take the other one, so %S in a 16-bit format stores 8-bit
    // units.
    if (int bits = FormatLocal::ModifierTextBits(fd.mModifier))
        return bits;
    bool other = fd.mConversion == 'C' || fd.mConversion == 'S';
    if (sizeof(Char) == 1)
        return other ? 16 : 8;
    return other ? 8 : 16;
}

template <class Char>
ScanResult Convert(Input& input, const FormatData& fd, void* target, bool& stored)
{
    int c = fd.mConversion;
    if (IsFloatConversion(c)) {
        double value = 0;
        ScanResult result = ScanFloat(input, fd, value);
        if (result == ScanResult::kOk && target)
            StoreFloat(fd, target, value);
        // stored is set even when the read did not succeed; Directive counts it only on kOk.
        stored = target != nullptr;
        return result;
    }
    if (IsTextConversion(c)) {
        stored = target != nullptr;
        return ScanText(input, fd, int(sizeof(Char) * 8), DestinationBits<Char>(fd), target);
    }
    // Base 0 for 'i' lets ScanInteger take the base from a 0 or 0x prefix; letters not in the
    // table fall to 10.
    static constexpr struct {
        char conversion;
        int base;
    } kBases[]
        = {{'d', 10}, {'u', 10}, {'i', 0}, {'o', 8}, {'x', 16}, {'X', 16}, {'b', 2}, {'p', 16}};
    int base = 10;
    for (const auto& entry : kBases)
        if (entry.conversion == c)
            base = entry.base;
    uint64_t value = 0;
    ScanResult result = ScanInteger(input, fd, base, value);
    // An I128 directive reads its digits but stores nothing and is not counted.
    stored = target != nullptr && fd.mModifier != kModI128;
    if (result == ScanResult::kOk && stored)
        StoreInteger(fd, target, value);
    return result;
}

// Stores the count of characters read so far, at the width that the modifier selects.
void StoreConsumed(const FormatData& fd, void* target, long long consumed)
{
    if (!target || fd.mModifier == kModI128)
        return;
    FormatData asInteger = fd;
    asInteger.mConversion = 'd';
    StoreInteger(asInteger, target, uint64_t(consumed));
}

template <class Char> Step Directive(Input& input, const Char*& p, ArgList& args, ScanState& state)
{
    // '%%' skips input white space and then must match a literal '%'.
    if (*p == '%') {
        ++p;
        input.SkipSpace();
        int c = input.Read();
        if (c == '%')
            return Step::kContinue;
        input.PutBack(c);
        return Step::kStop;
    }
    FormatData fd;
    const Char* end = ParseSpec(p, fd);
    if (!end)
        return Step::kStop;
    p = end;
    bool suppressed = (fd.mFlags & kFlagSuppress) != 0;
    // '%n' runs even at the end of input and never counts as an assignment.
    if (fd.mConversion == 'n') {
        StoreConsumed(fd, suppressed ? nullptr : va_arg(args.ap, void*), input.Consumed());
        return Step::kContinue;
    }
    // At end of input or after a read error, the directive stops before taking its argument, so
    // ScanCore returns the assignments made so far.
    if (input.Ask(kReadActionError) == 1 || input.Ask(kReadActionAtEnd) == 1)
        return Step::kStop;
    // Suppressed directives take no argument from the list.
    void* target = suppressed ? nullptr : va_arg(args.ap, void*);
    bool stored = false;
    ScanResult result = Convert<Char>(input, fd, target, stored);
    if (result == ScanResult::kFailed)
        state.failed = true;
    if (result != ScanResult::kOk)
        return Step::kStop;
    state.assigned += stored ? 1 : 0;
    return Step::kContinue;
}

// A literal unit of the format must match the next input character.
Step Literal(Input& input, int unit)
{
    // On a mismatch the character is put back so that later reads see it.
    int c = input.Read();
    if (c == unit)
        return Step::kContinue;
    input.PutBack(c);
    return Step::kStop;
}

} // namespace

template <class Char>
int ScanCore(ReadFunction reader, void* context, const Char* format, ArgList& args)
{
    Input input(reader, context);
    // kReadActionBegin and kReadActionEnd bracket all reads made for one call.
    input.Ask(kReadActionBegin);
    ScanState state;
    for (const Char* p = format; *p;) {
        Step step;
        // A run of format white space becomes a single SkipSpace, which may match no input at all.
        if (IsSpaceUnit(uint32_t(*p))) {
            while (IsSpaceUnit(uint32_t(*p)))
                ++p;
            input.SkipSpace();
            step = Step::kContinue;
        } else if (*p == '%') {
            ++p;
            step = Directive(input, p, args, state);
        } else {
            // Converting through the unsigned type keeps units at or above 0x80 nonnegative, as
            // the reader returns them.
            step = Literal(input, int(std::make_unsigned_t<Char>(*p++)));
        }
        if (step == Step::kStop)
            break;
    }
    bool readError = input.Ask(kReadActionError) == 1;
    input.Ask(kReadActionEnd);
    // A read error yields -1 only when nothing was assigned; a failed UTF-8 decode always does.
    if (state.failed || (readError && state.assigned == 0))
        return -1;
    return state.assigned;
}

template int ScanCore(ReadFunction, void*, const char*, ArgList&);
template int ScanCore(ReadFunction, void*, const char16_t*, ArgList&);

} // namespace Qorv::StdC::ScanfLocal
