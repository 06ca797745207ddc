#pragma once
// Internal to the scanf family: the scanning core, which pulls characters
// through a reader function, and its conversions.

#include "core/stdc/ArgList.h"
#include "core/stdc/CharTables.h"
#include "core/stdc/FormatModifier.h"
#include "core/stdc/Scanf.h"

#include <climits>
#include <cstdint>

namespace Qorv::StdC::ScanfLocal {

// Returns a character (0 and up) or -1 for kReadActionRead, else 0 or 1.
using ReadFunction = int (*)(ReadAction action, int value, void* context);

using enum FormatLocal::Modifier;

constexpr int kFlagWidth = 0x1;
constexpr int kFlagSuppress = 0x100;

struct FormatData {
    int mWidth = INT_MAX;
    int mModifier = kModNone;
    int mConversion = 0;
    int mFlags = 0;
    uint32_t mCharSet[8] = {}; // one bit per 8-bit value
    char mDecimalPoint = '.';

    bool InSet(int c) const
    {
        unsigned index = c > 255 ? 0 : unsigned(c);
        return (mCharSet[index >> 5] >> (index & 31)) & 1;
    }
    void AddToSet(unsigned c) { mCharSet[c >> 5] |= 1u << (c & 31); }
};

// String readers: the state is the position and whether the end was read.
struct StringReaderState8 {
    const char* mPosition;
    bool mEnded;
};
struct StringReaderState16 {
    const char16_t* mPosition;
    bool mEnded;
};
int StringReader8(ReadAction action, int value, void* context);
int StringReader16(ReadAction action, int value, void* context);

// The reader with a count of the characters consumed.
class Input {
public:
    Input(ReadFunction reader, void* context)
        : m_reader(reader)
        , m_context(context)
    {
    }

    int Read()
    {
        int c = m_reader(kReadActionRead, 0, m_context);
        if (c >= 0)
            ++m_consumed;
        return c;
    }
    // Puts back a character that Read returned; -1 (the end) is ignored.
    void PutBack(int c)
    {
        if (c >= 0) {
            m_reader(kReadActionPutBack, c, m_context);
            --m_consumed;
        }
    }
    void SkipSpace()
    {
        int c = Read();
        while (IsSpaceUnit(uint32_t(c)))
            c = Read();
        PutBack(c);
    }
    int Ask(ReadAction action) { return m_reader(action, 0, m_context); }
    long long Consumed() const { return m_consumed; }

private:
    ReadFunction m_reader;
    void* m_context;
    long long m_consumed = 0;
};

// Reads at most a width of characters from the input.
class Field {
public:
    static constexpr int kExhausted = -2;

    Field(Input& input, int width)
        : m_input(input)
        , m_remaining(width)
    {
    }

    int Next()
    {
        if (m_remaining <= 0)
            return kExhausted;
        --m_remaining;
        return m_input.Read();
    }
    void PutBack(int c)
    {
        if (c >= 0) {
            m_input.PutBack(c);
            ++m_remaining;
        }
    }
    Input& In() { return m_input; }

private:
    Input& m_input;
    int m_remaining;
};

enum class ScanResult {
    kOk, // the conversion read its text
    kStop, // no match: scanning stops
    kFailed, // undecodable UTF-8: scanning ends with -1
};

// Integers: base 0 takes it from the prefix. The value wraps in 64 bits.
ScanResult ScanInteger(Input& input, const FormatData& fd, int base, uint64_t& value);
// Floating values as a double.
ScanResult ScanFloat(Input& input, const FormatData& fd, double& value);
// 'c', 's' and '[' (the set in fd) into `dest` of `destBits` units (null when
// suppressed), from input of `inputBits` units.
ScanResult ScanText(Input& input, const FormatData& fd, int inputBits, int destBits, void* dest);

template <class Char>
int ScanCore(ReadFunction reader, void* context, const Char* format, ArgList& args);

} // namespace Qorv::StdC::ScanfLocal
