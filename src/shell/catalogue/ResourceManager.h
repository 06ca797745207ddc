#pragma once
// The asset catalogue: the bundle's asset sets by category, in catalogue
// order. Until the catalogue reads the bundle's set definitions it answers
// with the sets the sample bundle ships (board elements, environments,
// tokens), each with its definition values.

#include <map>
#include <string>
#include <vector>

namespace Qorv::VantryDavivov {

enum AssetCategoryID : int {
    kAssetBoards = 1,
    kAssetBoardElements = 2,
    kAssetEnvironments = 3,
    kAssetTokens = 4,
    kAssetRushTokens = 5,
    kAssetRushTokensLevel2 = 6,
    kAssetTokenPacks = 7,
};

// One asset set: its name, folder and definition values.
class ResourceData {
public:
    ResourceData(std::string name, std::string folder, std::map<std::string, std::string> values)
        : m_Name(std::move(name))
        , m_Folder(std::move(folder))
        , m_Values(std::move(values))
    {
    }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetFolder() const { return m_Folder; }
    // The value under `key`, empty when absent.
    std::string GetData(const std::string& key) const;
    bool DataExists(const std::string& key) const { return m_Values.count(key) != 0; }

private:
    std::string m_Name;
    std::string m_Folder;
    std::map<std::string, std::string> m_Values;
};

class ResourceManager {
public:
    static ResourceManager* Get();

    // The sets of a category in catalogue order (owned by the catalogue).
    std::vector<const ResourceData*> GetAssetDataSets(int category) const;
    // The set of that category and name, null when none.
    const ResourceData* GetAssetDataSet(int category, const std::string& name) const;
    // Position of the set within its category, -1 when none.
    int GetAssetIndex(int category, const std::string& name) const;

private:
    ResourceManager();

    std::map<int, std::vector<ResourceData>> m_Sets;
};

} // namespace Qorv::VantryDavivov
