#pragma once
// Shell-style name matching: '*', '?', bracket sets with ranges and
// negation ('!' or '^'), and '\' escapes.

namespace Qorv::IO {

enum FnMatchFlags {
    // A separator in the text is matched only by a literal separator.
    kMatchPathSeparators = 0x01,
    // '\' is an ordinary character.
    kMatchNoEscape = 0x02,
    // A '.' at the start of the text (or, with kMatchPathSeparators, right
    // after a separator) must be matched by a literal '.'.
    kMatchLeadingPeriod = 0x04,
    // The pattern may match a leading part of the text followed by a separator.
    kMatchLeadingDirectory = 0x08,
    // The text may be a leading directory of what the pattern describes.
    kMatchPrefixDirectory = 0x10,
    // A to Z compare without case.
    kMatchCaseFold = 0x20,
    // The separator is '\' instead of '/'; '\' does not escape.
    kMatchBackslashSeparator = 0x40
};

// 1 when `text` matches `pattern`, else 0.
int FnMatch(const char* pattern, const char* text, int flags);
int FnMatch(const char16_t* pattern, const char16_t* text, int flags);

} // namespace Qorv::IO
