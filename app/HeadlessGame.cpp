/*
 * Loads the rule pack bytes and the string packs from the app bundle, builds a board and a NetGame
 * from the pack, then lets an AI driver play to the end. A narrator turns each driver event into a
 * printed line. The strings live in one LocalizationManager instance, which LoadStringPacks
 * obtains and PlayHeadlessGame destroys when the game is done. The pack header gives the currency
 * sign per engine language. RulePackCurrency reads the pack again on its own and falls back to
 * '$'.
 */
#include "app/HeadlessGame.h"

#include "app/GameNarrator.h"
#include "board/BoardManager.h"
#include "files/io/AssetStream.h"
#include "files/io/StorageDirectory.h"
#include "files/localization/LocalizationManager.h"
#include "rules/AIGameDriver.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "rules/SeatCodes.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kRulePackPath = "ResourceFolder/BoardElements/Devavor/pack.bin";
const char* const kStringsFolder = "Vantry/strings/";
const char* const kFallbackPack = "Vantry/strings/strings_en_gb.dat";
// Engine language ids of the rule pack's currency table: 1 "en", 2 "en-GB".
int EngineLanguageOf(const char* code)
{
    // Only exactly "en" maps to 1; any other code, such as "en_gb" or "fr", maps to 2.
    return std::strcmp(code, "en") == 0 ? 1 : 2;
}

// Reads a whole file under the bundled resource directory; an empty file succeeds with no bytes,
// while a failed open or a short read fails.
bool ReadBundleFile(const char* path, std::vector<char>& bytes)
{
    Qorv::IO::Path::PathString8 full;
    Qorv::IO::StorageDirectory::GetAppBundledResourceDirectory(full);
    full += path;
    Qorv::IO::AssetStream stream(full.c_str(), Qorv::IO::AssetStream::kModeFile);
    if (!stream.Open())
        return false;
    bytes.resize(stream.GetSize());
    return bytes.empty() || stream.Read(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

// The device language's pack, else the fallback language's (the bundle may
// not carry every language). Null when neither loads.
Qorv::Localization::LocalizationManager* LoadStringPacks()
{
    using Qorv::Localization::LocalizationManager;
    auto* strings = LocalizationManager::GetInstance(nullptr, nullptr, kStringsFolder, nullptr);
    if (strings == nullptr)
        return nullptr;
    strings->LoadStrings();
    // A missing probe phrase means the device language's pack did not load, so the fallback pack
    // is loaded by its full bundle path.
    if (strings->GetString(GameNarrator::kProbeStringId) == nullptr) {
        Qorv::IO::Path::PathString8 fallback;
        Qorv::IO::StorageDirectory::GetAppBundledResourceDirectory(fallback);
        fallback += kFallbackPack;
        strings->LoadStrings(nullptr, fallback.c_str());
    }
    // Still missing after the fallback, the instance is destroyed rather than returned
    // half-loaded.
    if (strings->GetString(GameNarrator::kProbeStringId) == nullptr) {
        LocalizationManager::Destroy();
        return nullptr;
    }
    return strings;
}

} // namespace

char16_t RulePackCurrency(const char* languageCode)
{
    std::vector<char> pack;
    RulePackHeader header;
    // A null code, an unreadable file or a header read returning zero or less each give '$'.
    if (languageCode == nullptr || !ReadBundleFile(kRulePackPath, pack)
        || header.read(pack.data(), pack.size()) <= 0)
        return u'$';
    return char16_t(header.currencyFor(EngineLanguageOf(languageCode)));
}

int PlayHeadlessGame(const HeadlessOptions& options, std::FILE* out)
{
    std::vector<char> pack;
    if (!ReadBundleFile(kRulePackPath, pack)) {
        std::fprintf(stderr, "davivov: cannot read %s from the bundle\n", kRulePackPath);
        return 1;
    }
    auto* strings = LoadStringPacks();
    if (strings == nullptr) {
        std::fprintf(stderr, "davivov: cannot read the string packs in %s\n", kStringsFolder);
        return 1;
    }
    // Declared before game, so game is destroyed first while its board pointer is still valid.
    auto board = std::make_unique<BoardManager>();
    auto game = std::make_unique<NetGame>();
    game->setBoardManager(board.get());
    RulePackHeader header;
    if (!loadRulePack(pack.data(), pack.size(), header, *board, *game)) {
        std::fprintf(stderr, "davivov: the rule pack %s is damaged\n", kRulePackPath);
        return 1;
    }

    // The currency follows the loaded pack's language, which is the fallback's when the device
    // pack was absent.
    GameNarrator narrator(
        *game, *strings, header.currencyFor(EngineLanguageOf(strings->GetLanguageCode())));
    Qorv::VantryDavivov::AIGameDriver play(*game);
    // Captures narrator and out by reference, which holds because run() returns within this scope;
    // events the narrator skips print nothing.
    play.onEvent = [&](const GameLogEvent& event) {
        const std::string line = narrator.Describe(event);
        if (!line.empty())
            std::fprintf(out, "%s\n", line.c_str());
    };
    Qorv::VantryDavivov::AIGameDriver::Config config;
    config.seats = options.seats;
    for (int s = 0; s < kSeats; ++s)
        config.levels[s] = options.strengths[s];
    config.gameType = options.gameType;
    // One seed feeds both generators, as unsigned and as int.
    config.mtSeed = options.seed;
    config.cSeed = int(options.seed);
    config.maxTurns = options.maxTurns;
    play.start(config);
    play.run();
    // When the driver stops before the game is over, a game-over event with no seat still reaches
    // the log through the same callback.
    if (!play.isOver())
        play.onEvent({GameLogEvent::kGameOver, kNoSeat});
    Qorv::Localization::LocalizationManager::Destroy();
    return 0;
}
