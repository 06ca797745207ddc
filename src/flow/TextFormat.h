#pragma once
// Formats a localised text with its arguments. The format comes from the
// string packs, so it is never handed to printf: only "%s", "%d", "%i",
// "%u" (each optionally with an 'l' or 'h' size) and "%%" are conversions,
// each takes the next argument whatever its kind, a missing argument prints
// nothing and anything else is copied as it stands.

#include <cstdint>
#include <initializer_list>

class TextArg {
public:
    TextArg(const char16_t* text)
        : m_Text(text)
    {
    }
    TextArg(int number)
        : m_bNumber(true)
        , m_Number(number)
    {
    }

    // Appends the argument to `out` from position `at` (below `capacity` - 1).
    int appendTo(char16_t* out, int at, int capacity) const;

private:
    const char16_t* m_Text = nullptr;
    bool m_bNumber = false;
    int m_Number = 0;
};

// Writes the formatted text into `out` (at most `capacity` units, always
// terminated); returns its length.
int FormatText(
    char16_t* out, int capacity, const char16_t* format, std::initializer_list<TextArg> args);
