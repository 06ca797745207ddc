/*
 * Sets up what the board benchmarks share, in this order: storage points at the bundle directory,
 * the resource catalogue is refreshed, English becomes the localisation language, and the content
 * manager, engine resource manager and buffer allocator are created. The native screen height then
 * comes from the engine benchmark's height. LoadBundleRulePack reads through the content manager
 * that StartBoardBench returns, so StartBoardBench must run first.
 */
#include "BoardBenchSetup.h"

#include "../engine/EngineBenchGl.h"

#include "board/BoardManager.h"
#include "engine/txbuffer/TXBufferAllocator.h"
#include "engine/txbuffer/TXBufferObject.h"
#include "engine/txfile/TXResourceManager.h"
#include "engine/txscreen/TXDeviceInfo.h"
#include "files/localization/ILanguageSource.h"
#include "files/localization/LocalizationManager.h"
#include "platform/os/StoragePaths.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "shell/catalogue/ResourceManager.h"
#include "shell/content/ContentManager.h"

#include <memory>

namespace {

class English : public Qorv::Localization::ILanguageSource {
public:
    const char* GetLanguage() override { return "en"; }
};

} // namespace

ContentManager* StartBoardBench()
{
    Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
    Qorv::VantryDavivov::ResourceManager::Get()->Refresh();
    // Static, so the language source outlives this call, since the localisation manager is handed
    // its address.
    static English english;
    Qorv::Localization::LocalizationManager::GetInstance(&english, nullptr, nullptr, nullptr);
    ContentManager* content = ContentManager::instantiate(DAVIVOV_BUNDLE_DIR, DAVIVOV_BUNDLE_DIR);
    tarnex::TXResourceManager::instantiate();
    tarnex::TXBufferAllocator::init(
        400000, 1300000, 1200000, tarnex::TXBufferObject::kGLBuffers, 1);
    // The engine benchmark's height, so a screen the board lays itself out for matches the
    // benchmarks' targets.
    tarnex::TXDeviceInfo::s_nativeScreenHeight = int(EngineBench::kHeight);
    return content;
}

bool LoadBundleRulePack(ContentManager& content, BoardManager& board, NetGame& game)
{
    // loadContent takes version and offset by reference and size by address; only size is read
    // afterwards, as the pack's length.
    uint16_t version = 0;
    uint32_t offset = 0;
    int32_t size = 0;
    // The unique_ptr frees the pack with delete[] when the function returns, whether or not the
    // rules loaded.
    std::unique_ptr<uint8_t[]> pack(
        content.loadContent(ContentManager::kDlcRulePack, "Devavor", version, offset, &size));
    RulePackHeader header;
    // A null pack short-circuits to false without calling loadRulePack; the filled header is
    // discarded.
    return pack != nullptr
        && loadRulePack(reinterpret_cast<const char*>(pack.get()), size_t(size), header, board, game);
}
