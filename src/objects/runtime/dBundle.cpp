#include "objects/runtime/dBundle.h"

#include "files/io/StorageDirectory.h"
#include "objects/runtime/dString.h"

#include <cstdlib>
#include <map>

namespace dCocoa {

namespace {

dBundle* g_pMainBundle = nullptr;

void ReleaseAtExit()
{
    shutdown_dBundle();
}

// The information dictionary's text entries, built on first lookup.
const std::map<std::string, std::string>& mStringValues()
{
    static const std::map<std::string, std::string> values {{"CFBundleVersion", "0.0.1"}};
    return values;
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
    const std::string path = directory.c_str() + std::string("Vantry");
    return dString::stringWithUTF8String(path.c_str());
}

dString* dBundle::pathForResource(dString* name, dString* type)
{
    const std::string typeText = _TOSTL(type);
    std::string relative = _TOSTL(name);
    if (typeText.find('.') != std::string::npos) {
        relative += "/" + typeText;
    } else if (!typeText.empty()) {
        relative += "." + typeText;
    }
    return dString::stringWithUTF8String(GetPathForResource(relative.c_str()).c_str());
}

dString* dBundle::objectForInfoDictionaryKey(dString* key)
{
    const auto found = mStringValues().find(_TOSTL(key));
    if (!__TheConsoleAssert(found != mStringValues().end(), "unknown information key")) {
        return nullptr;
    }
    return dString::stringWithUTF8String(found->second.c_str());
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
