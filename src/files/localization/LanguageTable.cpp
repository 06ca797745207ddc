/*
 * Maps device language codes onto the twelve pack languages through a fixed code table: the "es"
 * and "en-GB" prefixes first, then an exact match, then a regional code's bare language, else the
 * fallback.
 */
#include "files/localization/LanguageTable.h"

#include <cstring>

namespace Qorv::Localization {

namespace {

// The position in this table is the language index, so kLanguageFallback 1 names "en_gb".
const char* const kLanguageCodes[kLanguageCount]
    = {"en", "en_gb", "fr", "it", "de", "es", "pt", "ja", "ko", "ru", "nl", "es_co"};

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// "fr" of "fr-FR" or "fr_FR"; -1 for English, whose regional codes keep the
// fallback, and for codes without a region.
int FindBareLanguage(const char* code)
{
    // For "pt-BR": length 5, '-' at position 2 and not English, so "pt" is looked up and gives 6.
    // "en-US" gives -1 here.
    if (std::strlen(code) <= 2 || (code[2] != '-' && code[2] != '_') || StartsWith(code, "en")) {
        return -1;
    }
    const char bare[3] = {code[0], code[1], '\0'};
    return FindLanguage(bare);
}

} // namespace

const char* GetLanguageCode(int index)
{
    return index >= 0 && index < kLanguageCount ? kLanguageCodes[index] : nullptr;
}

int FindLanguage(const char* code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (std::strcmp(code, kLanguageCodes[i]) == 0) {
            return i;
        }
    }
    return -1;
}

int ChooseLanguage(const char* deviceCode)
{
    const char* code = deviceCode != nullptr ? deviceCode : "";
    if (std::strlen(code) != 2) {
        if (StartsWith(code, "es")) {
            return FindLanguage("es_co");
        }
        if (StartsWith(code, "en-GB")) {
            return FindLanguage("en_gb");
        }
    }
    int index = FindLanguage(code);
    if (index < 0) {
        index = FindBareLanguage(code);
    }
    return index >= 0 ? index : kLanguageFallback;
}

} // namespace Qorv::Localization
