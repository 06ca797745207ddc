/*
 * Reads the GL extension string once at init and answers whole-word lookups in it. init stores the
 * pointer before calling initCapabilities, so capability detection can already query
 * isExtensionSupported.
 */
#include "engine/txrender/TXGLRenderer.h"

#include <cstring>

namespace tarnex {

void TXGLRenderer::init()
{
    m_szExtensions = getGLExtensions();
    initCapabilities();
}

int TXGLRenderer::isExtensionSupported(const char* extensions, const char* name)
{
    // Names are space-separated in the string, so a name holding a blank could match across two
    // names; such names are rejected.
    if (extensions == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' '))
        return 0;
    const size_t length = std::strlen(name);
    // A hit that is only part of a longer name fails the word checks, and the search moves on by
    // one character. Searching "A_x" in "A_x_y A_x" fails at the first hit and succeeds at the
    // second.
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + 1, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return 1;
    }
    return 0;
}

} // namespace tarnex
