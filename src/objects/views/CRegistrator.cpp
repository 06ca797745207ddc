/*
 * Keeps a process-wide table from layout key to view builder and class names. Static CRegistrator
 * objects fill it when they are constructed, and view controllers read it through GetReg when they
 * build a view. Every lookup and registration goes through KeyFor, so both use the same suffixed
 * key.
 */
#include "objects/views/CRegistrator.h"

#include "objects/runtime/dObject.h"

#include <cstdio>

std::map<std::string, CRegistrator::SReg>& getCreatorMap()
{
    // A function-local static is built on first call, so a CRegistrator constructed during static
    // initialization in another translation unit always finds the map ready, whatever the
    // initialization order.
    static std::map<std::string, CRegistrator::SReg> creatorMap;
    return creatorMap;
}

std::string CRegistrator::KeyFor(const char* nibName)
{
    char size[32];
    std::snprintf(size, sizeof(size), "(%ux%u)", 1024u, 768u);
    // A null name gives only the suffix, so "Game" maps to "Game(1024x768)" and null maps to
    // "(1024x768)".
    return std::string(nibName == nullptr ? "" : nibName) + size;
}

CRegistrator::CRegistrator(const char* nibName, Builder builder, const char* controllerClassName,
    const char* viewClassName, int, int)
{
    // emplace does not overwrite, so a second registration under the same key is dropped and
    // `added` is false.
    const bool added
        = getCreatorMap()
              .emplace(KeyFor(nibName), SReg {builder, controllerClassName, viewClassName})
              .second;
    dCocoa::__TheConsoleAssert(added, "a layout name was registered twice");
}

const CRegistrator::SReg* CRegistrator::GetReg(const char* nibName)
{
    const auto found = getCreatorMap().find(KeyFor(nibName));
    // The assertion's result decides the return, so a missing key yields null rather than
    // dereferencing end().
    if (!dCocoa::__TheConsoleAssert(
            found != getCreatorMap().end(), "no view builder for a layout")) {
        return nullptr;
    }
    return &found->second;
}
