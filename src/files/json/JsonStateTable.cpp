/*
 * Builds at compile time the byte-to-class table and the state-by-class table that the reader's
 * AddCharacter looks up. An entry below kJsonStateCount is the next state, and any other entry is
 * an action code run by RunAction. States 0 to 6 are the structure, 7 to 14 numbers, 15 to 24 the
 * literals, and 25 to 33 strings and their escapes. These numbers match the state constants used
 * by the reader's actions.
 */
#include "files/json/JsonStateTable.h"

#include <array>

// The tables are built at compile time from a row description per state; every
// pair a row does not name is an error.

namespace Qorv::Json {

namespace {

using ClassTable = std::array<uint8_t, 256>;
using Row = std::array<uint8_t, kJsonClassCount>;
using Table = JsonTransitionTable;

constexpr ClassTable BuildClasses()
{
    ClassTable t {};
    for (int c = 0; c < 256; ++c)
        t[c] = (c < 0x20) ? kClassControl : kClassOther;
    // Tab, line feed and carriage return replace the control class set just above.
    t['\t'] = t['\n'] = t['\r'] = kClassBreak;
    t[' '] = kClassSpace;
    // Each character gets the class kClassStar plus its index here, so the class enum must list
    // these classes in this same order.
    const char* singles = "*\"\\/{}[]:,+-.0";
    for (int i = 0; singles[i]; ++i)
        t[uint8_t(singles[i])] = uint8_t(kClassStar + i);
    for (char c = '1'; c <= '9'; ++c)
        t[uint8_t(c)] = kClassDigit19;
    // 'E' gets its own class because it marks an exponent as well as a hex digit; the other
    // uppercase hex letters share one class.
    t['E'] = kClassUpperE;
    for (char c : {'A', 'B', 'C', 'D', 'F'})
        t[uint8_t(c)] = kClassHexUpper;
    // Uses the same scheme from kClassLowerA. Because 'f' is sixth, HexDigits can span
    // kClassLowerA to kClassLowerF for a to f.
    const char* lowers = "abcdeflnrstu";
    for (int i = 0; lowers[i]; ++i)
        t[uint8_t(lowers[i])] = uint8_t(kClassLowerA + i);
    return t;
}

constexpr void Whitespace(Row& row, uint8_t to)
{
    row[kClassSpace] = row[kClassBreak] = to;
}

constexpr void Digits(Row& row, uint8_t to)
{
    row[kClassZero] = row[kClassDigit19] = to;
}

constexpr void HexDigits(Row& row, uint8_t to)
{
    Digits(row, to);
    row[kClassUpperE] = row[kClassHexUpper] = to;
    for (int c = kClassLowerA; c <= kClassLowerF; ++c)
        row[c] = to;
}

// Whitespace to state 1 and the three value terminators.
constexpr void NumberEnd(Row& row)
{
    // White space after a number moves to state 1, and it stays in the number's text; the three
    // terminators run the actions that finish the value.
    Whitespace(row, 1);
    row[kClassCloseBrace] = kActionEndObject;
    row[kClassCloseBracket] = kActionEndArray;
    row[kClassComma] = kActionComma;
}

// A value may start here (states 3 and 6).
constexpr void ValueStart(Row& row, uint8_t self)
{
    Whitespace(row, self);
    row[kClassQuote] = kActionOpenString;
    row[kClassOpenBrace] = kActionBeginObject;
    row[kClassOpenBracket] = kActionBeginArray;
    row[kClassMinus] = kActionStartMinus;
    row[kClassZero] = kActionStartZero;
    row[kClassDigit19] = kActionStartDigit;
    row[kClassLowerF] = kActionStartFalse;
    row[kClassLowerN] = kActionStartNull;
    row[kClassLowerT] = kActionStartTrue;
}

constexpr void Structure(Table& t)
{
    // State 0 is the top level, where only an object or an array may start.
    Whitespace(t[0], 0);
    t[0][kClassOpenBrace] = kActionBeginObject;
    t[0][kClassOpenBracket] = kActionBeginArray;
    Whitespace(t[1], 1);
    t[1][kClassCloseBrace] = kActionEndObject;
    t[1][kClassCloseBracket] = kActionEndArray;
    t[1][kClassComma] = kActionComma;
    Whitespace(t[2], 2);
    t[2][kClassQuote] = kActionOpenString;
    t[2][kClassCloseBrace] = kActionEndObject;
    ValueStart(t[3], 3);
    // Only state 3, right after '[', accepts ']'. So an empty array passes, but ']' after a comma
    // does not.
    t[3][kClassCloseBracket] = kActionEndArray;
    Whitespace(t[4], 4);
    // State 4 follows a comma inside an object and takes only a quote, which refuses a trailing
    // comma.
    t[4][kClassQuote] = kActionOpenString;
    Whitespace(t[5], 5);
    t[5][kClassColon] = kActionColon;
    ValueStart(t[6], 6);
}

constexpr void Numbers(Table& t)
{
    // Tracing "-12.5e3": '-' moves state 6 to 7, '1' and '2' to 9, '.' to 14 (the value is now a
    // double), '5' to 10, 'e' to 11 and '3' to 13. A comma or closing bracket then finishes the
    // value.
    t[7][kClassZero] = 8;
    t[7][kClassDigit19] = 9;
    NumberEnd(t[8]);
    // After a leading zero, only a dot or an end may follow, never more digits.
    t[8][kClassDot] = kActionFraction;
    NumberEnd(t[9]);
    t[9][kClassDot] = kActionFraction;
    Digits(t[9], 9);
    t[9][kClassLowerE] = t[9][kClassUpperE] = kActionExponent;
    NumberEnd(t[10]);
    Digits(t[10], 10);
    t[10][kClassLowerE] = t[10][kClassUpperE] = 11;
    t[11][kClassPlus] = t[11][kClassMinus] = 12;
    Digits(t[11], 13);
    Digits(t[12], 13);
    NumberEnd(t[13]);
    Digits(t[13], 13);
    // State 14 is just after the decimal point, so the number may end there.
    NumberEnd(t[14]);
    Digits(t[14], 10);
    t[14][kClassLowerE] = t[14][kClassUpperE] = 11;
}

constexpr void Literals(Table& t)
{
    // The letters after a literal's first one walk their own states. The last letter reaches state
    // 1, and the value finishes at the next terminator.
    t[15][kClassLowerR] = 16;
    t[16][kClassLowerU] = 17;
    t[17][kClassLowerE] = 1;
    t[18][kClassLowerA] = 19;
    t[19][kClassLowerL] = 20;
    t[20][kClassLowerS] = 21;
    t[21][kClassLowerE] = 1;
    t[22][kClassLowerU] = 23;
    t[23][kClassLowerL] = 24;
    t[24][kClassLowerL] = 1;
}

constexpr void Strings(Table& t)
{
    // Every class from kClassSpace upward stays in the string, bytes 0x80 and above included; the
    // reader checks UTF-8 apart from the table.
    for (int c = kClassSpace; c < kJsonClassCount; ++c)
        t[25][c] = 25;
    t[25][kClassBreak] = kActionError;
    t[25][kClassQuote] = kActionCloseString;
    t[25][kClassBackslash] = kActionEscape;
    for (int c : {kClassQuote, kClassBackslash, kClassSlash, kClassLowerB, kClassLowerF,
             kClassLowerN, kClassLowerR, kClassLowerT})
        t[29][c] = 25;
    t[29][kClassLowerU] = 30;
    HexDigits(t[30], 31);
    HexDigits(t[31], 32);
    HexDigits(t[32], 33);
    HexDigits(t[33], kActionFourthHexDigit);
}

constexpr Table BuildTransitions()
{
    Table t {};
    // Any pair the rows below do not set stays an error.
    for (Row& row : t)
        row.fill(kActionError);
    Structure(t);
    Numbers(t);
    Literals(t);
    Strings(t);
    return t;
}

} // namespace

// constinit makes both tables constant-initialized, so they are ready before any dynamic
// initializer could read them.
constinit const std::array<uint8_t, 256> kJsonCharClass = BuildClasses();
constinit const JsonTransitionTable kJsonTransitions = BuildTransitions();

static_assert(BuildClasses()['z'] == kClassOther && BuildClasses()['u'] == kClassLowerU);
static_assert(BuildClasses()[0x7F] == kClassOther && BuildClasses()[0x0B] == kClassControl);

} // namespace Qorv::Json
