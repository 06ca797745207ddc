#pragma once
// The application bundle as the platform's frameworks describe it: where
// the resources are, where a named resource lies and what the information
// dictionary holds. The game's data lies in the bundle's resource directory
// under "Vantry": resourcePath() includes it.

#include "objects/runtime/dClass.h"

#include <string>

class NSArray;

namespace dCocoa {

class dDict;
class dString;

class dBundle : public dObject {
    D_DECLARE_CLASS(dBundle, dObject)

public:
    // The main bundle, created on the first call and kept until
    // shutdown_dBundle or exit.
    static dBundle* mainBundle();
    // The base of GetPathForResource; empty unless set.
    static std::string m_sBasePath;

    // The base path followed by the name, with a "/" between unless the
    // name begins with "/" or a backslash.
    static std::string GetPathForResource(const char* name);

    // Autoreleased: the bundle's resource directory followed by "Vantry".
    virtual dString* resourcePath();
    virtual dString* versionResourcePath() { return resourcePath(); }
    // Autoreleased: GetPathForResource of name + "/" + type when the type
    // holds a dot, else of name + "." + type (name alone for an empty type).
    virtual dString* pathForResource(dString* name, dString* type);
    // Autoreleased text of a text entry of the bundle's information file
    // ("CFBundleVersion"), or null.
    virtual dString* objectForInfoDictionaryKey(dString* key);

    // Not supported here: each answers null, 0 or false.
    virtual dBundle* initWithPath(dString*) { return nullptr; }
    virtual dString* bundlePath() { return nullptr; }
    virtual NSArray* pathsForResourcesOfType_subPath(dString*, dString*) { return nullptr; }
    virtual dString* pathForResource_subPath(dString*, dString*, dString*) { return nullptr; }
    virtual dString* localizedStringForKey(dString*, dString*, dString*) { return nullptr; }
    virtual dString* builtInPlugInsPath() { return nullptr; }
    virtual dString* bundleIdentifier() { return nullptr; }
    virtual unsigned bundleVersion() { return 0; }
    virtual void setBundleVersion(unsigned) { }
    virtual bool isLoaded() { return false; }
    virtual NSArray* pathsForResourcesOfType(dString*, dString*, dString*) { return nullptr; }
    virtual dDict* infoDictionary() { return nullptr; }
    virtual dDict* localizedInfoDictionary() { return nullptr; }
    virtual dString* developmentLocalization() { return nullptr; }
    virtual NSArray* localizations() { return nullptr; }
    virtual NSArray* preferredLocalizations() { return nullptr; }
    virtual bool load() { return false; }
    virtual bool unload() { return false; }
    virtual dString* executablePath() { return nullptr; }

protected:
    dBundle() = default;
};

// Releases the main bundle; the next mainBundle() makes a new one.
void shutdown_dBundle();

} // namespace dCocoa
