// Feeds one input as a saved game: the first byte picks the version, the rest
// is the blob with its CRC recomputed (so the reader's checks, not the CRC,
// decide). A refused blob must leave the game as it was; an accepted one must
// save and load back to the same bytes.
#include "engine/txutility/TXUtil.h"
#include "rules/NetGame.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const unsigned kVersions[] = {1, 2, 3, 4, 5, 6, 7, 53, 54};

std::vector<char> save(NetGame& g, unsigned version)
{
    std::vector<char> buf(Game::kSaveBufferSize);
    const int n = g.saveGame(buf.data(), version, true);
    buf.resize(n > 0 ? size_t(n) : 0);
    return buf;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    // An exact-size copy, so any over-read lands outside the allocation.
    std::vector<char> blob(data + 1, data + size);
    if (blob.size() > 4) {
        const uint32_t crc = Game::blobCrc(blob.data(), unsigned(blob.size()));
        for (int k = 0; k < 4; ++k)
            blob[size_t(k)] = static_cast<char>(crc >> (8 * k));
    }
    NetGame game;
    game.init();
    const std::vector<char> before = save(game, version);
    const int read = game.loadGame(blob.data(), unsigned(blob.size()), version, true);
    if (read <= 0) {
        if (save(game, version) != before)
            std::abort(); // a refused blob changed the game
        return 0;
    }
    const std::vector<char> first = save(game, version);
    NetGame again;
    again.init();
    if (again.loadGame(first.data(), unsigned(first.size()), version, true) != int(first.size()))
        std::abort();
    if (save(again, version) != first)
        std::abort();
    return 0;
}
