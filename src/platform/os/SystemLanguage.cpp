/*
 * Turns the environment's messages locale into a language tag: MessagesLocale picks the first
 * non-empty value of LC_ALL, LC_MESSAGES and LANG, LocaleFromName cuts off the codeset and
 * modifier, and FromLocaleName applies the tables' rules for the territory.
 */
#include "platform/os/SystemLanguage.h"

#include "platform/os/Environment.h"

#include <cstring>

namespace Platform::Os {

namespace {

// Languages the phone reports bare in their home territory and with the
// territory elsewhere, because their texts differ by region.
struct RegionalLanguage {
    const char* language;
    const char* home;
};
const RegionalLanguage kRegionalLanguages[] = {{"en", "US"}, {"es", "ES"}, {"pt", "BR"}};

// Languages the phone reports bare in any territory.
const char* const kBareLanguages[] = {"fr", "it", "de", "ja", "ko", "ru", "nl"};

} // namespace

const char* SystemLanguage::MessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = Environment::Get(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

std::string SystemLanguage::Get()
{
    return FromLocaleName(MessagesLocale());
}

std::string SystemLanguage::GetLocale()
{
    return LocaleFromName(MessagesLocale());
}

std::string SystemLanguage::LocaleFromName(const char* name)
{
    // A null name, as when none of the variables is set, gives an empty text.
    if (name == nullptr) {
        return std::string();
    }
    // "C.UTF-8" names no language.
    std::string locale(name, std::strcspn(name, ".@"));
    // By now "de_DE.UTF-8@euro" has become "de_DE", cut at the first '.' or '@'.
    if (locale == "C" || locale == "POSIX") {
        return std::string();
    }
    return locale;
}

std::string SystemLanguage::FromLocaleName(const char* name)
{
    const std::string locale = LocaleFromName(name);
    const size_t separator = locale.find('_');
    // A locale without a territory, such as "sv", is returned as it is.
    if (separator == std::string::npos) {
        return locale;
    }
    const std::string language = locale.substr(0, separator);
    const std::string territory = locale.substr(separator + 1);
    for (const RegionalLanguage& regional : kRegionalLanguages) {
        if (language == regional.language) {
            // "en_US" gives "en", while "en_GB" gives "en-GB".
            return territory == regional.home ? language : language + "-" + territory;
        }
    }
    for (const char* bare : kBareLanguages) {
        if (language == bare) {
            return language;
        }
    }
    // Languages in neither table keep their territory: "zh_TW" gives "zh-TW", while "fr_CA" was
    // cut to "fr" above.
    return language + "-" + territory;
}

} // namespace Platform::Os
