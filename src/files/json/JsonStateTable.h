#pragma once
// Tables of the JSON reader's state machine: each input byte maps to one of
// 33 character classes, and each (state, class) pair maps to either the next
// state (0 to 33) or an action code (kJsonActionFirst and above).

#include <array>
#include <cstdint>

namespace Qorv::Json {

enum JsonCharClass : uint8_t {
    kClassControl, // 0x00-0x08, 0x0B, 0x0C, 0x0E-0x1F
    kClassSpace,
    kClassBreak, // tab, LF, CR
    kClassStar,
    kClassQuote,
    kClassBackslash,
    kClassSlash,
    kClassOpenBrace,
    kClassCloseBrace,
    kClassOpenBracket,
    kClassCloseBracket,
    kClassColon,
    kClassComma,
    kClassPlus,
    kClassMinus,
    kClassDot,
    kClassZero,
    kClassDigit19,
    kClassUpperE,
    kClassHexUpper, // A, B, C, D, F
    kClassLowerA,
    kClassLowerB,
    kClassLowerC,
    kClassLowerD,
    kClassLowerE,
    kClassLowerF,
    kClassLowerL,
    kClassLowerN,
    kClassLowerR,
    kClassLowerS,
    kClassLowerT,
    kClassLowerU,
    kClassOther, // every remaining byte, 0x7F and above included
    kJsonClassCount
};

constexpr int kJsonStateCount = 34;

enum JsonAction : uint8_t {
    kJsonActionFirst = 64,
    kActionError = kJsonActionFirst,
    kActionBeginObject,
    kActionEndObject,
    kActionBeginArray,
    kActionEndArray,
    kActionComma,
    kActionColon,
    kActionOpenString,
    kActionCloseString,
    kActionEscape,
    kActionFourthHexDigit,
    kActionStartMinus, // -> 7
    kActionStartZero, // -> 8
    kActionStartDigit, // -> 9
    kActionFraction, // -> 14
    kActionExponent, // -> 11
    kActionStartNull, // -> 22
    kActionStartTrue, // -> 15
    kActionStartFalse, // -> 18
    kJsonActionEnd
};

using JsonTransitionTable = std::array<std::array<uint8_t, kJsonClassCount>, kJsonStateCount>;

// Class of every byte.
extern const std::array<uint8_t, 256> kJsonCharClass;
// Next state or action for [state][class].
extern const JsonTransitionTable kJsonTransitions;

} // namespace Qorv::Json
