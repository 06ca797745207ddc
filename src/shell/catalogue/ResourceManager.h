#pragma once
// The asset catalogue: the game's content sets by category. Each root folder
// ("ResourceFolder/" of the download root, then of the bundle) holds one
// folder per category, named as the kCategory...Name constants in any case;
// each category folder holds one folder per set with its definition, and
// optionally "AssetSetOrder.json", whose member names are set names to list
// first, in that order. A set found in both roots is listed twice, the
// downloaded copy first, so lookups by name find the download.
//
// Sets are scanned in byte order of their folder names, so the catalogue is
// the same on every file system. While the game flow runs a speed-die game,
// lookups of Tokens answer with RushTokens. Main thread only.

#include "files/tuning/OverrrideSystemManager.h"
#include "shell/catalogue/ResourceData.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Qorv::VantryDavivov {

class ResourceManager : public OverrrideSystemManager {
public:
    enum AssetCategoryID : int {
        kAssetBoards = 1,
        kAssetBoardElements = 2,
        kAssetEnvironments = 3,
        kAssetTokens = 4,
        kAssetRushTokens = 5,
        kAssetRushTokensLevel2 = 6,
        kAssetTokenPacks = 7,
    };
    enum RootPathID : int { kRootBundle = 1, kRootDownload = 2 };

    static constexpr const char* kCategoryBoardName = "Boards";
    static constexpr const char* kCategoryBoardElementName = "BoardElements";
    static constexpr const char* kCategoryEnvironmentName = "Environments";
    static constexpr const char* kCategoryTokenName = "Tokens";
    static constexpr const char* kCategoryTokenRushName = "RushTokens";
    static constexpr const char* kCategoryTokenRushLevelTwoName = "RushTokensLevel2";
    static constexpr const char* kCategoryTokenPackName = "TokenPacks";
    static constexpr const char* kOrderFileName = "AssetSetOrder.json";
    static constexpr const char* kResourceFolderName = "ResourceFolder/";
    // The game flow's game type in which Tokens lookups answer RushTokens.
    static constexpr int kSpeedDieGameType = 3;

    // The catalogue, built from disk on first use.
    static ResourceManager* Get();

    // Rebuilds the catalogue from the root folders as they are now.
    void Refresh();
    // Deletes every set.
    void ClearResources();

    // The first set of the category named exactly `name`, or null.
    const ResourceData* GetAssetDataSet(int category, const std::string& name) const;
    // Position of that set within its category, or -1.
    int GetAssetIndex(int category, const std::string& name) const;
    // The category's sets in catalogue order (owned by the catalogue, valid
    // until the next Refresh); empty for an unknown category.
    std::vector<const ResourceData*> GetAssetDataSets(int category) const;
    // The names of the category's sets, in order.
    std::vector<std::string> GetAssetSetList(int category) const;

    // Neighbours above the catalogue, set by the application module and the
    // game flow controller. Unset (or answering null or ""): no download root
    // is scanned; unset: Tokens are never redirected.
    static const char* (*sGetRootDownloadDir)();
    static int (*sGetGameType)();

protected:
    // The order file of the category being scanned.
    void ParseJson(const std::string& text) override;

private:
    using SetList = std::vector<std::unique_ptr<ResourceData>>;

    ResourceManager();
    ~ResourceManager() override;

    // ResourceManager_scan.cpp
    void BuildRootPaths();
    void ScanRoot(const std::u16string& root);
    void ScanCategory(int category, const std::u16string& folder);

    // Tokens become RushTokens in a speed-die game.
    int LookupCategory(int category) const;
    const SetList* Sets(int category) const;

    std::vector<std::pair<RootPathID, std::u16string>> m_rootPaths;
    std::unordered_map<int, SetList> m_categories;
    int m_currentCategory = 0;
};

using enum ResourceManager::AssetCategoryID;

} // namespace Qorv::VantryDavivov
