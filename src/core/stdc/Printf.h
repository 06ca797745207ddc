#pragma once
// The printf family for 8-bit (UTF-8) and 16-bit (UTF-16) text.
//
// Grammar as C's printf with these differences: '%b' prints base 2; the
// apostrophe flag groups decimal digits by thousands with ','; "I8", "I16",
// "I32", "I64" and "I128" size integers and "q" is "ll"; '%g' prints its
// precision as fraction digits in fixed form; '%a' and '%A' print as '%G';
// '%p' prints the pointer's hexadecimal digits (a "0x" prefix only with '#');
// a width or precision above 1024, or an unknown conversion, is written out
// literally. Strings of another width than the format are converted (%ls in
// an 8-bit format takes 16-bit text and prints it as UTF-8). "l", "z", "t"
// take native long, size_t and ptrdiff_t arguments and "L" a long double.
//
// Results count every unit the format produces, whether or not it was taken.

#include <cstdarg>
#include <cstddef>

namespace Qorv::StdC {

enum WriteFunctionState : int {
    kWriteFunctionStateBegin = 0,
    kWriteFunctionStateIntermediate = 1, // a piece of output
    kWriteFunctionStateEnd = 2,
};

// A writer takes `count` units of output (none for begin and end) and returns
// the number it took, or -1 to stop formatting with an error.
using WriteFunction8
    = int (*)(const char* data, unsigned long count, void* context, WriteFunctionState state);
using WriteFunction16
    = int (*)(const char16_t* data, unsigned long count, void* context, WriteFunctionState state);

// Bounded buffers: copy what fits in capacity - 1 units and terminate (when
// capacity > 0); a piece that does not fit whole is cut at whole UTF-8
// sequences and nothing after it is kept. A null buffer with capacity 0 only
// counts. Returns the full count, so a result >= capacity means the output
// was cut.
int Snprintf(char* buffer, size_t capacity, const char* format, ...);
int Vsnprintf(char* buffer, size_t capacity, const char* format, va_list args);
int Snprintf(char16_t* buffer, size_t capacity, const char16_t* format, ...);
int Vsnprintf(char16_t* buffer, size_t capacity, const char16_t* format, va_list args);

// Unbounded: the caller's buffer must hold the whole output and its NUL.
int Sprintf(char* buffer, const char* format, ...);

// Writes to standard output, flushing each piece.
int Printf(const char* format, ...);

// Formats through the caller's writer; returns the count or -1 when the writer
// reported -1.
int Vcprintf(WriteFunction8 writer, void* context, const char* format, va_list args);
int Vcprintf(WriteFunction16 writer, void* context, const char16_t* format, va_list args);

} // namespace Qorv::StdC
