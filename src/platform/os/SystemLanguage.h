#pragma once
// The user's language as the phone reports its first preferred language:
// a language code, a '-' and a region when one is given ("fr", "en-GB",
// "pt-BR"). On this host it comes from LANG ("fr_FR.UTF-8@euro" gives
// "fr-FR"); the encoding and modifier are dropped.

#include <string>

namespace Platform::Os {

class SystemLanguage {
public:
    // Empty when LANG is unset, empty, "C" or "POSIX" (with any codeset) (no language chosen).
    static std::string Get();
    // The conversion itself, for a given LANG value (null counts as unset).
    static std::string FromLocaleName(const char* name);
};

} // namespace Platform::Os
