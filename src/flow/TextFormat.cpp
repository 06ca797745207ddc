/*
 * Writes bounded, terminated UTF-16 text. FormatText copies the format unit by unit and hands each
 * conversion to the next TextArg. That argument's appendTo writes either decimal digits or its own
 * text, and always leaves one unit free for the terminator.
 */
#include "flow/TextFormat.h"

#include <string>

int TextArg::appendTo(char16_t* out, int at, int capacity) const
{
    if (m_bNumber) {
        const std::string digits = std::to_string(m_Number);
        for (char c : digits) {
            // Digits past the limit are dropped: with capacity 4 and at 1, the number 12345 writes
            // "12".
            if (at >= capacity - 1)
                break;
            out[at++] = char16_t(c);
        }
        return at;
    }
    // A null text appends nothing.
    for (const char16_t* t = m_Text; t != nullptr && *t != 0 && at < capacity - 1; ++t)
        out[at++] = *t;
    return at;
}

int FormatText(
    char16_t* out, int capacity, const char16_t* format, std::initializer_list<TextArg> args)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    int at = 0;
    const TextArg* next = args.begin();
    // The loop stops at capacity - 1, which keeps a unit free for the terminator written at the
    // end. With capacity 1 the result is empty.
    for (const char16_t* f = format; f != nullptr && *f != 0 && at < capacity - 1; ++f) {
        if (*f != u'%') {
            out[at++] = *f;
            continue;
        }
        const char16_t* c = f + 1;
        if (*c == u'%') {
            out[at++] = u'%';
            f = c;
            continue;
        }
        // A size letter is skipped, so "%ld" and "%d" behave alike.
        if (*c == u'l' || *c == u'h')
            ++c;
        if (*c == u's' || *c == u'S' || *c == u'd' || *c == u'i' || *c == u'u') {
            if (next != args.end())
                at = (next++)->appendTo(out, at, capacity);
            f = c;
            continue;
        }
        // For an unknown conversion only the '%' is written here; the next unit is copied by the
        // following pass. A '%' at the very end writes '%', and the loop then ends.
        out[at++] = u'%';
    }
    out[at] = 0;
    return at;
}
