#pragma once
// The twelve languages of the string packs, by index. Their codes name the
// pack files ("strings_%s.dat") and the board art's language folders.

namespace Qorv::Localization {

constexpr int kLanguageCount = 12;
constexpr int kLanguageFallback = 1; // "en_gb"

// The code of a language index; null outside 0..kLanguageCount-1.
const char* GetLanguageCode(int index);

// The index whose code equals `code` exactly, or -1.
int FindLanguage(const char* code);

// The language to use for a device language code (null counts as empty):
// a code of other than two characters becomes "es_co" when it begins with
// "es" and "en_gb" when it begins with "en-GB"; an exact match wins; a
// regional code of another supported language ("fr-FR", "pt-BR") gives its
// bare language; anything else, other English ("en-US") included, "en_gb".
int ChooseLanguage(const char* deviceCode);

} // namespace Qorv::Localization
