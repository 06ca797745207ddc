// The public printf functions: the formatting core with a writer each.
#include "core/stdc/Printf.h"

#include "core/stdc/PrintfCore.h"

#include <cstdio>
#include <cstring>

namespace Qorv::StdC {
namespace {

using SprintfLocal::FormatCore;

constexpr size_t kSprintfCapacity = 0x7FFFFFFF;

// A bounded buffer keeps a prefix of the output: pieces are copied while they
// fit whole in capacity - 1 units (room is kept for the NUL); the first piece
// that does not fit is cut and nothing after it is kept.
template <class Char> struct BoundedBuffer {
    Char* buffer;
    size_t capacity;
    size_t written = 0;
    bool stopped = false;
};

// Units of `data` that fit in `room` without splitting a UTF-8 sequence. A
// lead of 0xF0 or above, or a sequence cut by the piece, ends the copy.
size_t WholeSequences(const char* data, size_t count, size_t room)
{
    size_t taken = 0;
    while (taken < count) {
        auto lead = static_cast<unsigned char>(data[taken]);
        size_t length = lead < 0xC2 ? 1 : (lead <= 0xDF ? 2 : (lead <= 0xEF ? 3 : 0));
        if (length == 0 || taken + length > room || taken + length > count)
            break;
        taken += length;
    }
    return taken;
}

size_t WholeSequences(const char16_t*, size_t count, size_t room)
{
    return count < room ? count : room;
}

template <class Char>
int BoundedWrite(const Char* data, unsigned long count, void* context, WriteFunctionState state)
{
    auto& out = *static_cast<BoundedBuffer<Char>*>(context);
    if (state != kWriteFunctionStateIntermediate || out.stopped)
        return 0;
    size_t room = out.capacity > out.written ? out.capacity - 1 - out.written : 0;
    size_t taken = count;
    if (count > room) {
        taken = WholeSequences(data, count, room);
        out.stopped = true;
    }
    if (taken > 0)
        std::memcpy(out.buffer + out.written, data, taken * sizeof(Char));
    out.written += taken;
    return int(taken);
}

template <class Char>
int FormatBounded(Char* buffer, size_t capacity, const Char* format, va_list ap)
{
    BoundedBuffer<Char> out {buffer, buffer ? capacity : 0};
    ArgList args;
    va_copy(args.ap, ap);
    int result = FormatCore<Char>(BoundedWrite<Char>, &out, format, args);
    va_end(args.ap);
    if (out.capacity > 0)
        out.buffer[out.written] = 0;
    return result;
}

int StandardOutputWrite(const char* data, unsigned long count, void*, WriteFunctionState state)
{
    if (state != kWriteFunctionStateIntermediate)
        return 0;
    std::fwrite(data, 1, count, stdout);
    std::fflush(stdout);
    return int(count);
}

template <class Char>
int FormatWith(
    SprintfLocal::WriteFunction<Char> writer, void* context, const Char* format, va_list ap)
{
    ArgList args;
    va_copy(args.ap, ap);
    int result = FormatCore<Char>(writer, context, format, args);
    va_end(args.ap);
    return result;
}

} // namespace

int Snprintf(char* buffer, size_t capacity, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = FormatBounded(buffer, capacity, format, ap);
    va_end(ap);
    return result;
}

int Vsnprintf(char* buffer, size_t capacity, const char* format, va_list args)
{
    return FormatBounded(buffer, capacity, format, args);
}

int Snprintf(char16_t* buffer, size_t capacity, const char16_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = FormatBounded(buffer, capacity, format, ap);
    va_end(ap);
    return result;
}

int Vsnprintf(char16_t* buffer, size_t capacity, const char16_t* format, va_list args)
{
    return FormatBounded(buffer, capacity, format, args);
}

int Sprintf(char* buffer, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = FormatBounded(buffer, kSprintfCapacity, format, ap);
    va_end(ap);
    return result;
}

int Printf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = FormatWith<char>(StandardOutputWrite, nullptr, format, ap);
    va_end(ap);
    return result;
}

int Vcprintf(WriteFunction8 writer, void* context, const char* format, va_list args)
{
    return FormatWith<char>(writer, context, format, args);
}

int Vcprintf(WriteFunction16 writer, void* context, const char16_t* format, va_list args)
{
    return FormatWith<char16_t>(writer, context, format, args);
}

} // namespace Qorv::StdC
