#include "platform/os/SystemLanguage.h"

#include "platform/os/Environment.h"

#include <cstring>

namespace Platform::Os {

std::string SystemLanguage::Get()
{
    return FromLocaleName(Environment::Get("LANG"));
}

std::string SystemLanguage::FromLocaleName(const char* name)
{
    if (name == nullptr) {
        return std::string();
    }
    // language[_territory][.codeset][@modifier]; "C.UTF-8" names no language.
    std::string code(name, std::strcspn(name, ".@"));
    if (code == "C" || code == "POSIX") {
        return std::string();
    }
    for (char& c : code) {
        if (c == '_') {
            c = '-';
        }
    }
    return code;
}

} // namespace Platform::Os
