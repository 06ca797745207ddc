#pragma once
// The user's language as the phone reports its first preferred language:
// a language code, a '-' and a region where the phone tells a regional
// variant apart ("fr", "en", "en-GB", "es-MX", "pt-PT"). On this host it
// comes from the locale that names the language of messages: LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set and not empty
// ("language[_territory][.codeset][@modifier]"). English of the United
// States, Spanish of Spain and Portuguese of Brazil are the bare languages
// ("en_US" gives "en", "pt_BR" "pt", "en_GB" "en-GB"); the other languages
// the game's texts come in drop their territory ("fr_CA" gives "fr");
// any other language keeps it ("sv_SE" gives "sv-SE").

#include <string>

namespace Platform::Os {

class SystemLanguage {
public:
    // Empty when no locale is set, or it is "C" or "POSIX" (with any codeset).
    static std::string Get();
    // The locale's identifier, language and territory ("en_GB", "de"); empty
    // when Get is.
    static std::string GetLocale();
    // The conversions themselves, for a given locale name (null counts as unset).
    static std::string FromLocaleName(const char* name);
    static std::string LocaleFromName(const char* name);

private:
    // The locale name messages follow, or null.
    static const char* MessagesLocale();
};

} // namespace Platform::Os
