/*
 * Finds resources in the bundle directory that the platform's storage paths report, and reads them
 * as JSON dictionaries. pathForResource builds the file path. dictionaryForResource reads the
 * whole file through FileManager and parses it. infoDictionary and objectForInfoDictionaryKey
 * build on these, so each call reads the file again.
 */
#include "sdk/foundation/Bundle.h"

#include "platform/os/StoragePaths.h"
#include "sdk/foundation/FileManager.h"
#include "sdk/foundation/Json.h"

namespace Korrin::Foundation {

std::string Bundle::path()
{
    return Platform::Os::StoragePaths::BundleDirectory();
}

std::string Bundle::pathForResource(const std::string& name)
{
    const std::string directory = path();
    // An empty directory gives an empty path rather than "/Info.json" at the file-system root. For
    // directory "/b" and name "Info" the result is "/b/Info.json".
    return directory.empty() ? directory : directory + "/" + name + kResourceExtension;
}

std::optional<Dictionary> Bundle::dictionaryForResource(const std::string& name)
{
    const std::optional<Bytes> bytes = FileManager::contentsAtPath(pathForResource(name));
    if (!bytes)
        return std::nullopt;
    const std::optional<Value> value = Json::parse(std::string(bytes->begin(), bytes->end()));
    // A file whose top level is a JSON array parses but is still refused here.
    if (!value || value->kind() != Value::Kind::kDictionary)
        return std::nullopt;
    return value->dictionary();
}

Dictionary Bundle::infoDictionary()
{
    return dictionaryForResource(kInfoResource).value_or(Dictionary());
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key)
{
    return infoDictionary().get(key);
}

} // namespace Korrin::Foundation
