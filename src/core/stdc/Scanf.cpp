// The public scanf functions: the scanning core over string readers.
#include "core/stdc/Scanf.h"

#include "core/stdc/ScanfCore.h"

namespace Qorv::StdC {
namespace ScanfLocal {
namespace {

// Reading at the NUL returns -1 and sets the ended flag without moving;
// putting back clears the flag if set, else steps back one unit.
template <class State, class Unit> int ReadString(ReadAction action, void* context)
{
    auto& state = *static_cast<State*>(context);
    switch (action) {
    case kReadActionRead:
        if (*state.mPosition == 0) {
            state.mEnded = true;
            return -1;
        }
        return int(Unit(*state.mPosition++));
    case kReadActionPutBack:
        if (state.mEnded)
            state.mEnded = false;
        else
            --state.mPosition;
        return 0;
    case kReadActionAtEnd:
        return state.mEnded ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

int StringReader8(ReadAction action, int, void* context)
{
    return ReadString<StringReaderState8, unsigned char>(action, context);
}

int StringReader16(ReadAction action, int, void* context)
{
    return ReadString<StringReaderState16, char16_t>(action, context);
}

} // namespace ScanfLocal

int Sscanf(const char* input, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int result = Vsscanf(input, format, ap);
    va_end(ap);
    return result;
}

int Vsscanf(const char* input, const char* format, va_list args)
{
    ScanfLocal::StringReaderState8 state {input, false};
    ArgList list;
    va_copy(list.ap, args);
    int result = ScanfLocal::ScanCore(ScanfLocal::StringReader8, &state, format, list);
    va_end(list.ap);
    return result;
}

int Vsscanf(const char16_t* input, const char16_t* format, va_list args)
{
    ScanfLocal::StringReaderState16 state {input, false};
    ArgList list;
    va_copy(list.ap, args);
    int result = ScanfLocal::ScanCore(ScanfLocal::StringReader16, &state, format, list);
    va_end(list.ap);
    return result;
}

} // namespace Qorv::StdC
