#pragma once
// Display helpers shared by the game flow, the loader and the screens: money
// amounts as text in the rule set's style, localised strings copied into fixed
// buffers, and the statics of the network override.

#include <cstdint>

class Utils {
public:
    // String ids of the money formats: a plain amount, thousands ("k") and
    // millions ("m"), each with and without the currency sign.
    enum MoneyFormat : uint32_t {
        kMoneyPlain = 0xD0FCC035,
        kMoneyPlainBare = 0xA629459A,
        kMoneyThousands = 0x172B6881,
        kMoneyThousandsBare = 0x1A176207,
        kMoneyGrouped = 0x5B016A61,
        kMoneyGroupedBare = 0x5A7819BF,
        kMoneyMillions = 0xB262CF54,
        kMoneyMillionsBare = 0x7F134663,
    };

    static void startup();
    static void shutdown();

    // Copies the localised text of `id` (at most `capacity` units, always
    // terminated) with every '|' turned into a line feed. An unknown id or no
    // string packs give an empty text.
    static void getString(uint32_t id, char16_t* out, int capacity);

    // Writes `amount` as money text into `out` (at most `capacity` units,
    // terminated): the plain style shortens amounts from 10 000 to tenths of
    // thousands; the thousands style (the rule set's currency flag) counts in
    // thousands and millions. `withSign` picks the format with the currency.
    static void convertCashToString(
        int amount, char16_t* out, int capacity, bool thousandsStyle, bool withSign);
    // The number part of the money text and the string id of its format.
    static uint32_t moneyNumberText(int amount, bool thousandsStyle, bool withSign, char out[32]);

    static uint8_t s_networkOverriding; // a network override is in force
    static uint8_t s_overrideCallIsValid; // board calls made now belong to the override
};
