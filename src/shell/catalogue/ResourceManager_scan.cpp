// Building the catalogue from disk: root folders, category folders, set
// folders and the categories' order files.
#include "shell/catalogue/ResourceManager.h"

#include "core/stdc/StringConversion.h"
#include "core/trace/TracePoint.h"
#include "files/io/DirectoryIterator.h"
#include "files/io/StorageDirectory.h"
#include "shell/catalogue/CatalogueText.h"
#include "shell/catalogue/JsonMembers.h"

#include <algorithm>
#include <map>
#include <strings.h>

namespace Qorv::VantryDavivov {

namespace {

// Upper bound on the entries one folder listing reads, passed to every DirectoryIterator::Read
// call here.
constexpr uint32_t kMaxFolderEntries = 1048576;

// Pairs a category id with the name of the folder its sets live under; CategoryOfFolder returns 0
// when no pair matches.
struct CategoryFolder {
    int id;
    const char* name;
};

// Every category ScanRoot recognises; a root sub-folder matching none of these names is ignored.
constexpr CategoryFolder kCategoryFolders[] = {
    {ResourceManager::kAssetBoards, ResourceManager::kCategoryBoardName},
    {ResourceManager::kAssetBoardElements, ResourceManager::kCategoryBoardElementName},
    {ResourceManager::kAssetEnvironments, ResourceManager::kCategoryEnvironmentName},
    {ResourceManager::kAssetTokens, ResourceManager::kCategoryTokenName},
    {ResourceManager::kAssetRushTokens, ResourceManager::kCategoryTokenRushName},
    {ResourceManager::kAssetRushTokensLevel2, ResourceManager::kCategoryTokenRushLevelTwoName},
    {ResourceManager::kAssetTokenPacks, ResourceManager::kCategoryTokenPackName},
};

// Converts UTF-8 to UTF-16 in two passes. A first Strlcpy with no buffer yields the converted
// length, and a negative length gives an empty result. The second call fills a string of that
// length, with the capacity counting one more for the terminator.
std::u16string Widen(const std::string& text)
{
    const int length = StdC::Strlcpy(static_cast<char16_t*>(nullptr), text.c_str(), 0, text.size());
    if (length < 0)
        return std::u16string();
    std::u16string wide(size_t(length), u'\0');
    StdC::Strlcpy(wide.data(), text.c_str(), wide.size() + 1, text.size());
    return wide;
}

// The sub-folders of `folder` as listed (each ending with '/'), in byte
// order; none when the folder cannot be listed.
std::vector<std::u16string> ListSubfolders(const std::u16string& folder)
{
    // Only directories are requested, at most kMaxFolderEntries of them.
    IO::DirectoryIterator iterator;
    IO::DirectoryIterator::EntryList entries;
    iterator.Read(folder.c_str(), entries, nullptr, IO::DirectoryIterator::kFlagDirectories,
        kMaxFolderEntries, false);
    std::vector<std::u16string> names;
    for (const auto& entry : entries)
        names.emplace_back(entry.mName.c_str(), entry.mName.size());
    // Sorting by code unit makes the scan order, and so the fallback order ParseJson keeps for
    // unlisted sets, independent of the order the file system lists in.
    std::sort(names.begin(), names.end());
    return names;
}

// A listed folder's name without its trailing separator, as UTF-8; false
// when it is too long to be a catalogue name.
bool FolderName(const std::u16string& listed, std::string& name)
{
    // Drops the last code unit, the '/' every listed name ends with; an empty name stays empty.
    const size_t length = listed.empty() ? 0 : listed.size() - 1;
    return NarrowText(listed.substr(0, length), ResourceData::kMaxTextLength, name);
}

// The category id for a root sub-folder, matched against kCategoryFolders ignoring letter case; 0
// when the name is too long or matches none.
int CategoryOfFolder(const std::u16string& listed)
{
    std::string name;
    if (!FolderName(listed, name))
        return 0;
    for (const CategoryFolder& category : kCategoryFolders) {
        if (strcasecmp(name.c_str(), category.name) == 0)
            return category.id;
    }
    return 0;
}

} // namespace

// Rebuilds the catalogue from scratch. Old sets are dropped, the roots are recomputed and each
// root is scanned in m_rootPaths order, so in every category the download root's sets are appended
// before the bundled ones.
void ResourceManager::Refresh()
{
    ClearResources();
    BuildRootPaths();
    for (const auto& [id, root] : m_rootPaths)
        ScanRoot(root);
}

void ResourceManager::BuildRootPaths()
{
    m_rootPaths.clear();
    // The download root is optional: a missing callback, a null answer or an empty string adds no
    // root.
    const char* download = sGetRootDownloadDir != nullptr ? sGetRootDownloadDir() : nullptr;
    if (download != nullptr && download[0] != '\0')
        m_rootPaths.emplace_back(kRootDownload, Widen(std::string(download) + kResourceFolderName));
    IO::Path::PathString8 bundle;
    IO::StorageDirectory::GetAppBundledResourceDirectory(bundle);
    // The bundled root is always added, after any download root.
    m_rootPaths.emplace_back(kRootBundle, Widen(std::string(bundle.c_str()) + kResourceFolderName));
}

void ResourceManager::ScanRoot(const std::u16string& root)
{
    for (const std::u16string& folder : ListSubfolders(root)) {
        // Sub-folders that are not category folders (0) are skipped.
        const int category = CategoryOfFolder(folder);
        if (category != 0)
            ScanCategory(category, root + folder);
    }
}

void ResourceManager::ScanCategory(int category, const std::u16string& folder)
{
    // Sets are appended, so a category found under both roots collects both folders' sets in one
    // list.
    SetList& sets = m_categories[category];
    for (const std::u16string& setFolder : ListSubfolders(folder)) {
        auto set = std::make_unique<ResourceData>();
        std::string name;
        // A set whose folder name cannot be narrowed is skipped, and one whose ReadData fails is
        // dropped.
        if (!FolderName(setFolder, name))
            continue;
        set->SetName(std::move(name));
        if (set->ReadData(folder + setFolder))
            sets.push_back(std::move(set));
    }
    std::string orderPath;
    // If the category folder's path is too long to narrow, no order file is read and the scan
    // order stays.
    if (!NarrowText(folder, ResourceData::kMaxTextLength, orderPath))
        return;
    // ParseJson sorts the list of m_currentCategory, so the category is recorded before the order
    // file path is handed over.
    m_currentCategory = category;
    SetJsonFilePath(orderPath + kOrderFileName);
}

void ResourceManager::ParseJson(const std::string& text)
{
    // Maps each top-level member name of the order file to its position; a name given twice keeps
    // its later position.
    std::map<std::string, int> positions;
    int next = 0;
    const bool wellFormed = ReadTopLevelMembers(
        text, m_allocator, [&](const JsonMember& member) { positions[member.name] = next++; });
    if (!wellFormed) {
        QORV_TRACE_ERROR("Content", "%s of category %d is not a JSON object; scan order kept",
            kOrderFileName, m_currentCategory);
        return;
    }
    // Sets not named in the order file get next, one past the last position, so they follow all
    // named sets.
    const auto position = [&](const std::unique_ptr<ResourceData>& set) {
        const auto it = positions.find(set->GetName());
        return it == positions.end() ? next : it->second;
    };
    SetList& sets = m_categories[m_currentCategory];
    // The stable sort keeps scan order among unnamed sets. For example, with members "b" then "a",
    // the sets a, b, c get positions 1, 0, 2 and become b, a, c.
    std::stable_sort(sets.begin(), sets.end(),
        [&](const auto& a, const auto& b) { return position(a) < position(b); });
}

} // namespace Qorv::VantryDavivov
