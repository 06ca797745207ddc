#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BoardManager;
class Game;

// Rule pack versions where the layout grows.
enum RulePackVersion : int {
    kPackVersionSkippedName = 3, // a skipped name after the flags
    kPackVersionCardImageValues = 4, // six integers per card image
    kPackVersionDeckLogIds = 5, // deck log string ids
};

// The controller's section at the start of a rule pack ("pack.bin"): header
// flags, currency and mortgage-marker texture per language, the string ids of
// the house-rules and help screens and the card image records.
struct RulePackHeader {
    static const int kLanguages = 9; // en, en-GB, fr, de, es-ES, it, ja, ko, zh-Hans

    struct CardImage {
        std::string name; // at most 63 characters
        int32_t values[6]; // zero before version 4
    };

    int16_t version = 0;
    uint8_t moneyFormat = 0; // GameController::s_MK
    uint8_t extraNames = 0; // flag bit 0x40 of the controller
    std::string skippedName; // version 3 and later
    uint16_t currency[kLanguages] = {};
    std::string mortgageMarker[kLanguages];
    uint32_t houseRulesStrings[6] = {};
    uint32_t helpStrings[18] = {};
    std::vector<CardImage> cardImages;
    std::vector<std::string> extraNameList;

    // Parses the section from the start of the file. Returns the offset of the
    // board section, or -1 when the bytes run out or a text is over its bound.
    int read(const char* data, size_t size);

    // Index into the language table of an engine language id, -1 when absent.
    static int languageIndex(int engineLanguage);
    // Currency character of a language; '$' when the entry is 0 or missing.
    uint16_t currencyFor(int engineLanguage) const;
    // Mortgage-marker texture of a language, "propertymarkermorticon" when none.
    std::string mortgageMarkerFor(int engineLanguage) const;
};

// Reads a whole rule pack in its three sections: the header, the board's five
// values and the rules. Nothing is changed unless every section is well formed.
// Returns true on success.
bool loadRulePack(
    const char* data, size_t size, RulePackHeader& header, BoardManager& board, Game& game);
