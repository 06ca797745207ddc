// The small formatter behind stringWithFormat and initWithFormat. It knows
// only the directives the object layer uses; any other directive is dropped
// with its percent sign and takes no argument.
#include "objects/runtime/dString.h"

#include "core/stdc/Printf.h"
#include "core/trace/TracePoint.h"

#include <cstdarg>
#include <cstdint>

namespace dCocoa {

namespace {

template <typename T> void AppendPrinted(std::string& out, const char* directive, T value)
{
    char digits[512];
    const int n = Qorv::StdC::Snprintf(digits, sizeof(digits), directive, value);
    if (n > 0) {
        out.append(digits, std::min<size_t>(static_cast<size_t>(n), sizeof(digits) - 1));
    }
}

// Handles the directive after a percent sign at format[i]; returns the index
// of the next character to read.
size_t AppendDirective(std::string& out, const char* format, size_t i, va_list& args)
{
    const char c = format[i];
    switch (c) {
    case '%':
        out.push_back('%');
        return i + 1;
    case '@': {
        const auto* string = va_arg(args, const dString*);
        out += string == nullptr ? std::string("(null)") : _TOSTL(string);
        return i + 1;
    }
    case 'd':
    case 'i':
        AppendPrinted(out, "%d", va_arg(args, int32_t));
        return i + 1;
    case 'f':
        AppendPrinted(out, "%f", static_cast<double>(static_cast<float>(va_arg(args, double))));
        return i + 1;
    case 's': {
        const char* text = va_arg(args, const char*);
        out += text == nullptr ? "(null)" : text;
        return i + 1;
    }
    default:
        break;
    }
    if (c == 'l' && format[i + 1] == 'u') {
        AppendPrinted(out, "%u", va_arg(args, uint32_t));
        return i + 2;
    }
    if (c >= '1' && c <= '8' && format[i + 1] == 's') {
        const char* text = va_arg(args, const char*);
        const std::string whole = text == nullptr ? "(null)" : text;
        out += whole.substr(0, static_cast<size_t>(c - '0'));
        return i + 2;
    }
    return i + 1; // dropped together with its percent sign
}

std::string FormatText(const char* format, va_list arguments)
{
    std::string out;
    if (format == nullptr) {
        return out;
    }
    va_list args;
    va_copy(args, arguments);
    size_t i = 0;
    while (format[i] != 0) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        if (format[i + 1] == 0) {
            break; // a percent sign that ends the format ends the output
        }
        i = AppendDirective(out, format, i + 1, args);
    }
    va_end(args);
    return out;
}

dString* InitFormatted(dString* string, const char* format, va_list args)
{
    return string->initWithCString(FormatText(format, args).c_str());
}

} // namespace

dString* dString::stringWithFormat(const char* format, ...)
{
    dString* string = _alloc_impl();
    if (string == nullptr) {
        return nullptr;
    }
    va_list args;
    va_start(args, format);
    InitFormatted(string, format, args);
    va_end(args);
    return string->autorelease();
}

dString* dString::initWithFormat(const dString* format, ...)
{
    QORV_TRACE("Objects", Qorv::Trace::kLevelInfo, "Need to check >> %s", __PRETTY_FUNCTION__);
    const std::string text = _TOSTL(format);
    va_list args;
    va_start(args, format);
    InitFormatted(this, text.c_str(), args);
    va_end(args);
    return this;
}

} // namespace dCocoa
