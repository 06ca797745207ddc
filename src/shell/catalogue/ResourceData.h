#pragma once
// One asset set of the catalogue: a folder holding "AssetSetDefinition.json",
// whose members (name to string) describe the set's content. The set's name
// is its folder's name, compared exactly by every lookup. Main thread only.

#include "files/tuning/OverrrideSystemManager.h"

#include <string>
#include <unordered_map>

namespace Qorv::VantryDavivov {

class ResourceData : public OverrrideSystemManager {
public:
    static constexpr const char* kDefinitionFileName = "AssetSetDefinition.json";
    // Longest folder path or set name kept, in bytes of UTF-8.
    static constexpr size_t kMaxTextLength = 512;

    ResourceData();

    // Reads the definition of the set folder `folder` (ending with '/').
    // True when the file opened and held one well-formed JSON object; a
    // missing, empty or damaged file leaves the set without values.
    bool ReadData(const std::u16string& folder);

    // The value under `key`, or "" when the key is absent.
    std::string GetData(const std::string& key) const;
    bool DataExists(const std::string& key) const;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The folder the definition was read from, ending with '/'.
    const std::string& GetFolder() const { return m_folder; }

protected:
    // Keeps the string members; a member whose value is not a string is
    // refused alone, a damaged document refuses the whole definition.
    void ParseJson(const std::string& text) override;

private:
    std::unordered_map<std::string, std::string> m_definition;
    std::string m_name;
    std::string m_folder;
    bool m_read = false;
};

} // namespace Qorv::VantryDavivov
