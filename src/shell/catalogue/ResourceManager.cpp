#include "shell/catalogue/ResourceManager.h"

namespace Qorv::VantryDavivov {

std::string ResourceData::GetData(const std::string& key) const
{
    auto it = m_Values.find(key);
    return it == m_Values.end() ? std::string() : it->second;
}

ResourceManager* ResourceManager::Get()
{
    static ResourceManager catalogue;
    return &catalogue;
}

namespace {

ResourceData Token(const char* name, const char* stringId)
{
    return ResourceData(name, std::string("ResourceFolder/Tokens/") + name,
        {{"StringID", stringId}, {"SoundsDir", "sounds"}});
}

} // namespace

ResourceManager::ResourceManager()
{
    m_Sets[kAssetBoardElements] = {
        ResourceData("Devavor", "ResourceFolder/BoardElements/Devavor", {}),
    };
    m_Sets[kAssetEnvironments] = {
        ResourceData("Kitchen", "ResourceFolder/Environments/Kitchen", {}),
        ResourceData("Harbour", "ResourceFolder/Environments/Harbour", {}),
    };
    // String ids of the token names in the string packs (decimal, as stored).
    m_Sets[kAssetTokens] = {
        Token("Hat", "1684300801"),
        Token("Car", "1684300802"),
        Token("Dog", "1684300803"),
        Token("Cat", "1684300804"),
        Token("Ship", "1684300805"),
        Token("Helicopter", "1684300806"),
    };
    m_Sets[kAssetRushTokens] = {
        Token("Hat", "1684300801"),
        Token("Car", "1684300802"),
        Token("Dog", "1684300803"),
        Token("Cat", "1684300804"),
    };
}

std::vector<const ResourceData*> ResourceManager::GetAssetDataSets(int category) const
{
    std::vector<const ResourceData*> out;
    auto it = m_Sets.find(category);
    if (it != m_Sets.end()) {
        for (const ResourceData& set : it->second)
            out.push_back(&set);
    }
    return out;
}

const ResourceData* ResourceManager::GetAssetDataSet(int category, const std::string& name) const
{
    for (const ResourceData* set : GetAssetDataSets(category)) {
        if (set->GetName() == name)
            return set;
    }
    return nullptr;
}

int ResourceManager::GetAssetIndex(int category, const std::string& name) const
{
    const std::vector<const ResourceData*> sets = GetAssetDataSets(category);
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i]->GetName() == name)
            return int(i);
    }
    return -1;
}

} // namespace Qorv::VantryDavivov
