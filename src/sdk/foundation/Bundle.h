#pragma once
// The application bundle as the SDK reads it: its information dictionary
// ("Info.json" at the bundle's root: the bundle's identifier, name and
// version and the SDK's settings) and its property-list resources, each a
// JSON object in "<name>.json". Files are read at every call, so a test may
// change them. Thread-safe.

#include "sdk/foundation/Dictionary.h"

#include <optional>
#include <string>

namespace Korrin::Foundation {

class Bundle {
public:
    static constexpr char kInfoResource[] = "Info";
    static constexpr char kResourceExtension[] = ".json";

    // The bundle's directory, without a trailing '/'.
    static std::string path();
    // The path of a resource by name; empty when the bundle is unknown.
    static std::string pathForResource(const std::string& name);
    // The resource's top-level object; nothing when the file is missing or
    // is not a JSON object.
    static std::optional<Dictionary> dictionaryForResource(const std::string& name);
    // Empty when the information file is missing or damaged.
    static Dictionary infoDictionary();
    // The null value when the key is not there.
    static Value objectForInfoDictionaryKey(const std::string& key);
};

} // namespace Korrin::Foundation
