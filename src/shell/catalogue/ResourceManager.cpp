/*
 * Answers catalogue lookups by category and name. Refresh builds the catalogue, and the
 * constructor runs it, so the single instance from Get is filled before first use. Every lookup
 * goes through LookupCategory, so while the game-type hook answers kSpeedDieGameType a Tokens
 * query reads RushTokens.
 */
#include "shell/catalogue/ResourceManager.h"

namespace Qorv::VantryDavivov {

// Both hooks start unset until a neighbour assigns them.
const char* (*ResourceManager::sGetRootDownloadDir)() = nullptr;
int (*ResourceManager::sGetGameType)() = nullptr;

ResourceManager* ResourceManager::Get()
{
    static ResourceManager catalogue;
    return &catalogue;
}

ResourceManager::ResourceManager()
    : OverrrideSystemManager(Allocator::ICoreAllocator::GetDefaultAllocator())
{
    Refresh();
}

ResourceManager::~ResourceManager()
{
    ClearResources();
}

void ResourceManager::ClearResources()
{
    m_categories.clear();
}

int ResourceManager::LookupCategory(int category) const
{
    // Only Tokens is redirected: category 4 with game type 3 gives 5, and any other pair passes
    // through unchanged.
    if (category == kAssetTokens && sGetGameType != nullptr && sGetGameType() == kSpeedDieGameType)
        return kAssetRushTokens;
    return category;
}

const ResourceManager::SetList* ResourceManager::Sets(int category) const
{
    const auto it = m_categories.find(LookupCategory(category));
    return it == m_categories.end() ? nullptr : &it->second;
}

const ResourceData* ResourceManager::GetAssetDataSet(int category, const std::string& name) const
{
    const int index = GetAssetIndex(category, name);
    // A non-negative index means Sets(category) found the list, since both calls resolve the
    // category the same way.
    return index < 0 ? nullptr : (*Sets(category))[size_t(index)].get();
}

int ResourceManager::GetAssetIndex(int category, const std::string& name) const
{
    const SetList* sets = Sets(category);
    if (sets == nullptr)
        return -1;
    // A linear search that returns the first match, so a downloaded set, listed before its bundled
    // copy, is the one found.
    for (size_t i = 0; i < sets->size(); ++i) {
        if ((*sets)[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<const ResourceData*> ResourceManager::GetAssetDataSets(int category) const
{
    // Raw pointers into the catalogue's own sets, not copies of them.
    std::vector<const ResourceData*> copy;
    if (const SetList* sets = Sets(category)) {
        for (const auto& set : *sets)
            copy.push_back(set.get());
    }
    return copy;
}

std::vector<std::string> ResourceManager::GetAssetSetList(int category) const
{
    std::vector<std::string> names;
    // A set present in both roots appears twice.
    for (const ResourceData* set : GetAssetDataSets(category))
        names.push_back(set->GetName());
    return names;
}

} // namespace Qorv::VantryDavivov
