/*
 * Keeps one process-wide UIResources object that holds four seat colours, a grey fallback and a
 * static table of token-set names and icons. resources() makes the object on its first call, and
 * init sets the colours. loadResourcesFromRules picks the token sets for the controller's game
 * type and loads two icons per set from the set's images folder. Only after that does it release
 * the earlier table and move the new one into its place. dealloc releases the table and clears the
 * singleton pointer when it points at that object. Token display-name ids are read straight from
 * the catalogue.
 */
#include "flow/UIResources.h"

#include "core/trace/TracePoint.h"
#include "files/io/StorageDirectory.h"
#include "flow/GameController.h"
#include "objects/runtime/dString.h"
#include "objects/views/CGLImage.h"
#include "objects/views/UIImage.h"
#include "rules/GameType.h"
#include "shell/catalogue/ResourceManager.h"

#include <cstdlib>

namespace Qorv::VantryDavivov {

D_IMPLEMENT_CLASS(UIResources, "UIResources", dCocoa::dObject)

UIResources::Color UIResources::s_Colors[4] = {};
UIResources::Color UIResources::s_DefaultColor = {};
std::vector<UIResources::TokenImage> UIResources::s_TokenImages;
UIResources* UIResources::s_pResources = nullptr;

namespace {

// The folder of a set's icons. The catalogue gives set folders either whole
// or relative to the bundle; the icons lie in the set's "images" folder.
std::string IconFolder(const std::string& setFolder)
{
    // An empty or relative folder gets the bundle's resource directory put in front. A slash is
    // added if the result lacks one, so "/data/set" becomes "/data/set/images/".
    std::string folder;
    if (setFolder.empty() || setFolder[0] != '/') {
        IO::Path::PathString8 bundle;
        IO::StorageDirectory::GetAppBundledResourceDirectory(bundle);
        folder = bundle.c_str();
    }
    folder += setFolder;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + "images/";
}

UIImage* LoadImage(const std::string& path)
{
    // The path string is released as soon as the image has been made from it. The caller gets the
    // image's reference, which the token table then owns.
    dCocoa::dString* text = dCocoa::dString::_alloc_impl()->initWithCString(path.c_str());
    UIImage* image = UIImage::_alloc_impl()->initWithContentsOfFile(text);
    text->release();
    return image;
}

// A file that could not be read leaves its image 0 x 0.
bool WasRead(UIImage* image)
{
    // Null or zero-width both count as unread. A loaded image without a readable file is caught
    // through its size.
    return image != nullptr && image->GetSize().width > 0;
}

} // namespace

UIResources* UIResources::resources()
{
    // Made lazily on the first call and reused after that. Only dealloc clears the pointer, so a
    // later call after that builds a new object.
    if (s_pResources == nullptr)
        s_pResources = static_cast<UIResources*>(_alloc_impl()->init());
    return s_pResources;
}

dCocoa::dObject* UIResources::init()
{
    // The colours are written only when the base init succeeds. Seats 0 to 3 get red, yellow,
    // green and blue, and the fallback is mid grey.
    if (dObject::init() == nullptr)
        return nullptr;
    s_Colors[0] = {1.0f, 0.0f, 0.0f, 1.0f};
    s_Colors[1] = {1.0f, 1.0f, 0.0f, 1.0f};
    s_Colors[2] = {0.0f, 1.0f, 0.0f, 1.0f};
    s_Colors[3] = {0.0f, 0.0f, 1.0f, 1.0f};
    s_DefaultColor = {0.5f, 0.5f, 0.5f, 1.0f};
    return this;
}

UIResources::Color UIResources::getPlayerColor(int seat) const
{
    // Seat 4 or seat -1 both get the grey fallback.
    return seat >= 0 && seat < 4 ? s_Colors[seat] : s_DefaultColor;
}

void UIResources::loadResourcesFromRules()
{
    GameController* controller = GameController::sGameController;
    // With no controller, the plain token sets are used.
    const bool speedBoard
        = controller != nullptr && controller->game().getGameType() == kGameTypeSpeedBoard;
    const std::vector<const ResourceData*> sets
        = ResourceManager::Get()->GetAssetDataSets(speedBoard ? kAssetRushTokens : kAssetTokens);
    // The earlier table goes: an image it shares with the new one (the same
    // file) lives on through the new table's reference.
    std::vector<TokenImage> table(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::string folder = IconFolder(sets[i]->GetFolder());
        table[i].name = sets[i]->GetName();
        table[i].smallIcon = LoadImage(folder + "icon_small.png");
        table[i].icon = LoadImage(folder + "icon.png");
        // The trim is set only on the large icon; the small icon is left as loaded.
        if (table[i].icon != nullptr) {
            table[i].icon->glImage()->subTop = 2;
            table[i].icon->glImage()->subBottom = -2;
        }
        // A missing icon is only traced. The entry stays in the table with whatever pointers the
        // loads returned, so users must cope with unread images.
        if (!WasRead(table[i].smallIcon) || !WasRead(table[i].icon))
            QORV_TRACE(
                "UI", 50, "token %s: icons missing in %s", table[i].name.c_str(), folder.c_str());
    }
    releaseTokenImages();
    s_TokenImages = std::move(table);
}

uint32_t UIResources::getTokenNameFromId(const std::string& tokenId)
{
    const ResourceData* set = ResourceManager::Get()->GetAssetDataSet(kAssetTokens, tokenId);
    if (set == nullptr)
        return 0;
    // Base-10 parse of the set's "StringID". A value that is not a number gives 0, as a missing
    // set does.
    return uint32_t(std::strtoul(set->GetData("StringID").c_str(), nullptr, 10));
}

void UIResources::releaseTokenImages()
{
    // Each non-null icon drops its reference before the vector is emptied, so no entry points at a
    // released image afterwards.
    for (TokenImage& token : s_TokenImages) {
        if (token.smallIcon != nullptr)
            token.smallIcon->release();
        if (token.icon != nullptr)
            token.icon->release();
    }
    s_TokenImages.clear();
}

void UIResources::dealloc()
{
    releaseTokenImages();
    // The pointer is cleared only when this object is the singleton, so the next resources() call
    // makes a fresh one.
    if (s_pResources == this)
        s_pResources = nullptr;
    dObject::dealloc();
}

} // namespace Qorv::VantryDavivov
