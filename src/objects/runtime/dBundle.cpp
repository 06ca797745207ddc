/*
 * Supplies the single main bundle object and resolves resource paths against a static base path.
 * mainBundle creates the bundle once and registers an exit handler. shutdown_dBundle releases the
 * bundle, so a later mainBundle call makes a new one. pathForResource forms a relative name from
 * name and type, and GetPathForResource joins that name to m_sBasePath. resourcePath and
 * objectForInfoDictionaryKey ignore the base path and read from the storage layer and the SDK's
 * bundle instead.
 */
#include "objects/runtime/dBundle.h"

#include "files/io/StorageDirectory.h"
#include "objects/runtime/dString.h"
#include "sdk/foundation/Bundle.h"

#include <cstdlib>

namespace dCocoa {

namespace {

dBundle* g_pMainBundle = nullptr;

void ReleaseAtExit()
{
    shutdown_dBundle();
}

} // namespace

D_IMPLEMENT_CLASS(dBundle, "dBundle", dObject)

std::string dBundle::m_sBasePath;

dBundle* dBundle::mainBundle()
{
    if (g_pMainBundle == nullptr) {
        g_pMainBundle = _alloc_impl();
        g_pMainBundle->dObject::init();
        static const bool registered = std::atexit(ReleaseAtExit) == 0;
        (void)registered;
    }
    return g_pMainBundle;
}

std::string dBundle::GetPathForResource(const char* name)
{
    const std::string text = name == nullptr ? "" : name;
    // A leading slash or backslash serves as the separator, so "/img.png" and "img.png" both give
    // the base followed by "/img.png".
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) {
        return m_sBasePath + text;
    }
    return m_sBasePath + "/" + text;
}

dString* dBundle::resourcePath()
{
    // The same directory as the framework's GetAppBundledResourceDirectory,
    // read from the files layer so the runtime stays below the framework.
    Qorv::IO::Path::PathString8 directory;
    Qorv::IO::StorageDirectory::GetAppBundledResourceDirectory(directory);
    // The folder name is appended with no separator, so the directory string has to supply one.
    const std::string path = directory.c_str() + std::string("Vantry");
    return dString::stringWithUTF8String(path.c_str());
}

dString* dBundle::pathForResource(dString* name, dString* type)
{
    const std::string typeText = _TOSTL(type);
    std::string relative = _TOSTL(name);
    // A type containing a dot becomes a further path part: name "ui" with type "a.png" gives
    // "ui/a.png", while type "png" gives "ui.png".
    if (typeText.find('.') != std::string::npos) {
        relative += "/" + typeText;
    } else if (!typeText.empty()) {
        relative += "." + typeText;
    }
    return dString::stringWithUTF8String(GetPathForResource(relative.c_str()).c_str());
}

// The bundle's information file, which the services SDK reads as well.
dString* dBundle::objectForInfoDictionaryKey(dString* key)
{
    const Korrin::Foundation::Value value
        = Korrin::Foundation::Bundle::objectForInfoDictionaryKey(_TOSTL(key));
    // A value that is not text fails the console assert and gives null.
    if (!__TheConsoleAssert(value.isText(), "unknown information key")) {
        return nullptr;
    }
    return dString::stringWithUTF8String(value.text().c_str());
}

void shutdown_dBundle()
{
    if (g_pMainBundle != nullptr) {
        dBundle* bundle = g_pMainBundle;
        g_pMainBundle = nullptr;
        bundle->release();
    }
}

} // namespace dCocoa
