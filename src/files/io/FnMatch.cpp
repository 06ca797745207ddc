/*
 * Implements shell-style matching for 8-bit and 16-bit text with one template. MatchText builds a
 * Matcher bound to the start of the text and runs Match, which walks the pattern and the text
 * together. Literal characters, '?' and bracket sets each consume one text character. A '*' hands
 * the rest of the pattern to Star, which calls Match again at later text positions, so
 * backtracking happens only through that recursion. The separator, escaping and case settings are
 * fixed at construction, while the flags of each attempt travel as `fl`.
 */
#include "files/io/FnMatch.h"

#include <cstdint>
#include <type_traits>

namespace Qorv::IO {

namespace {

// One matching run; `fl` is the flag set of the current attempt (a '*'
// retries the rest of the pattern without kMatchLeadingPeriod).
template <typename Char> class Matcher {
public:
    // Escaping is off when kMatchNoEscape or kMatchBackslashSeparator is set, so a backslash
    // separator in the pattern is always literal.
    Matcher(const Char* text, int flags)
        : mpTextStart(text)
        , mnSeparator((flags & kMatchBackslashSeparator) ? '\\' : '/')
        , mbEscaping(!(flags & (kMatchNoEscape | kMatchBackslashSeparator)))
        , mbFold(flags & kMatchCaseFold)
    {
    }

    bool Match(const Char* p, const Char* t, int fl) const
    {
        for (;;) {
            // Unit widens without sign extension, so bytes above 127 compare as positive values
            // and folding leaves them alone.
            uint32_t c = Unit(*p++);
            if (c == 0) {
                // At the pattern end the text must end too. With kMatchLeadingDirectory it may
                // instead stand at a separator, so pattern "a" matches text "a/b".
                return *t == 0 || ((fl & kMatchLeadingDirectory) && IsSeparator(t));
            }
            if (c == '*') {
                return Star(p, t, fl);
            }
            bool ok;
            if (c == '?') {
                // '?' takes one character, but not the end of the text, a protected separator or a
                // protected leading '.'.
                ok = *t != 0 && !SeparatorBlocks(t, fl) && !LeadingPeriod(t, fl);
            } else if (c == '[') {
                ok = SetMatches(p, t, fl);
            } else {
                // A backslash with nothing after it is compared as itself.
                if (c == '\\' && mbEscaping && *p != 0) {
                    c = Unit(*p++);
                }
                ok = *t != 0 && Fold(c) == Fold(Unit(*t));
            }
            if (!ok) {
                // After a mismatch only the prefix-directory rule can still succeed; `c` is the
                // pattern character that failed.
                return PrefixDirectory(c, t, fl);
            }
            ++t;
        }
    }

private:
    static uint32_t Unit(Char c) { return static_cast<std::make_unsigned_t<Char>>(c); }
    // Only A to Z fold, by adding 32 to give a to z; every other unit is returned unchanged.
    uint32_t Fold(uint32_t c) const { return mbFold && c >= 'A' && c <= 'Z' ? c + 32 : c; }
    bool IsSeparator(const Char* t) const { return Unit(*t) == mnSeparator; }
    bool SeparatorBlocks(const Char* t, int fl) const
    {
        return (fl & kMatchPathSeparators) && IsSeparator(t);
    }
    bool LeadingPeriod(const Char* t, int fl) const
    {
        return (fl & kMatchLeadingPeriod) && *t == '.'
            && (t == mpTextStart || ((fl & kMatchPathSeparators) && IsSeparator(t - 1)));
    }

    bool Star(const Char* p, const Char* t, int fl) const
    {
        // Consecutive stars act as one.
        while (*p == '*') {
            ++p;
        }
        // A star never takes a protected leading '.', so with kMatchLeadingPeriod the pattern
        // "*rc" fails on ".rc".
        if (LeadingPeriod(t, fl)) {
            return false;
        }
        if (*p == 0) {
            // A final star takes the rest of the text unless, under kMatchPathSeparators, that
            // rest holds a separator; kMatchLeadingDirectory lifts that limit.
            return !(fl & kMatchPathSeparators) || (fl & kMatchLeadingDirectory)
                || FindSeparator(t) == nullptr;
        }
        // A separator right after the star makes the star take exactly the text up to the next
        // separator, so only one position is tried.
        if ((fl & kMatchPathSeparators) && Unit(*p) == mnSeparator) {
            t = FindSeparator(t);
            return t != nullptr && Match(p, t, fl);
        }
        for (; *t != 0; ++t) {
            // Each start position is tried in turn, and the first one that lets the rest of the
            // pattern match wins.
            if (Match(p, t, fl & ~kMatchLeadingPeriod)) {
                return true;
            }
            // A separator position is still tried, then scanning stops, so the star never covers a
            // separator.
            if (SeparatorBlocks(t, fl)) {
                break;
            }
        }
        return false;
    }

    const Char* FindSeparator(const Char* t) const
    {
        for (; *t != 0; ++t) {
            if (IsSeparator(t)) {
                return t;
            }
        }
        return nullptr;
    }

    // Reads one set item's character (after an optional escape); 0 at the end.
    uint32_t SetCharacter(const Char*& p) const
    {
        uint32_t c = Unit(*p);
        if (c == 0) {
            return 0;
        }
        ++p;
        if (c == '\\' && mbEscaping) {
            c = Unit(*p);
            if (c != 0) {
                ++p;
            }
        }
        return c;
    }

    // Consumes the set from the pattern; whether the text character is taken.
    bool SetMatches(const Char*& p, const Char* t, int fl) const
    {
        if (*t == 0 || SeparatorBlocks(t, fl)) {
            return false;
        }
        const bool negate = *p == '!' || *p == '^';
        p += negate ? 1 : 0;
        const uint32_t ch = Fold(Unit(*t));
        bool found = false;
        for (;;) {
            // A ']' closes the set wherever it appears, even first. So "[]" matches nothing, and
            // "[!]" matches any one character that passed the checks above.
            if (*p == ']') {
                ++p;
                return found != negate;
            }
            const uint32_t low = SetCharacter(p);
            uint32_t high = low;
            if (low == 0) {
                return false; // the pattern ended inside the set
            }
            // A '-' forms a range only when a character other than ']' follows it; in "[a-]" the
            // '-' is read as a literal item on the next turn.
            if (*p == '-' && p[1] != ']' && p[1] != 0) {
                ++p;
                high = SetCharacter(p);
                if (high == 0) {
                    return false;
                }
            }
            // Range ends are folded too, so with kMatchCaseFold "[A-Z]" takes 'q', since 113 lies
            // between 97 and 122. Scanning goes on after a hit so that the whole set is consumed.
            found = found || (Fold(low) <= ch && ch <= Fold(high));
        }
    }

    bool PrefixDirectory(uint32_t c, const Char* t, int fl) const
    {
        if (!(fl & kMatchPrefixDirectory) || *t != 0) {
            return false;
        }
        const auto consumed = t - mpTextStart;
        // True when the failed character is a separator after at least one matched character
        // (pattern "a/b", text "a"). Also true when the text is a lone separator (text "/" against
        // pattern "/x").
        return (c == mnSeparator && consumed >= 1)
            || (consumed == 1 && Unit(mpTextStart[0]) == mnSeparator);
    }

    const Char* mpTextStart;
    uint32_t mnSeparator;
    bool mbEscaping;
    bool mbFold;
};

template <typename Char> int MatchText(const Char* pattern, const Char* text, int flags)
{
    // A null pattern or text counts as no match.
    if (pattern == nullptr || text == nullptr) {
        return 0;
    }
    return Matcher<Char>(text, flags).Match(pattern, text, flags) ? 1 : 0;
}

} // namespace

int FnMatch(const char* pattern, const char* text, int flags)
{
    return MatchText(pattern, text, flags);
}

int FnMatch(const char16_t* pattern, const char16_t* text, int flags)
{
    return MatchText(pattern, text, flags);
}

} // namespace Qorv::IO
