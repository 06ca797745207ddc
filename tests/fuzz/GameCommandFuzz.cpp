// Feeds one input as a run of received packets (each a length byte and that
// many wire bytes) to a host in a four-seat network game, which applies and
// relays them. Nothing may read or write outside its bounds, whatever arrives,
// and after every command the game still holds: each seat's cash matches the
// ledger of the money callbacks, buildings and bank add up, owners and levels
// are valid.
#include "engine/txutility/TXUtil.h"
#include "net/LoopbackNetworkMgr.h"
#include "rules/GameInvariants.h"
#include "rules/NetGame.h"
#include "rules/RulePackHeader.h"
#include "rules/TestPackBuilder.h"

#include "board/BoardManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int RecordMoney(void* user, short from, short to, int amount, int reason)
{
    static_cast<GameInvariants::MoneyLog*>(user)->push_back({from, to, amount, reason});
    return 1;
}

void Hold(const std::string& broken, int command)
{
    if (broken.empty())
        return;
    std::fprintf(stderr, "after command %d: %s\n", command, broken.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<char> pack = TestPackBuilder().build();
    BoardManager board;
    NetGame game;
    game.setBoardManager(&board);
    RulePackHeader header;
    if (!loadRulePack(pack.data(), pack.size(), header, board, game))
        return 0;
    game.init();
    LoopbackNetworkMgr host(100, 54), a(200, 54), b(300, 54);
    const unsigned conn[2]
        = {LoopbackNetworkMgr::connect(host, a), LoopbackNetworkMgr::connect(host, b)};
    game.setNetworkMgr(&host);
    game.setNetworkGame(true);
    game.setServer(true);
    game.setNumPlayers(4);
    const unsigned ids[4] = {100, 200, 300, 100};
    for (short s = 0; s < 4; ++s) {
        game.seat(s).setHuman(s < 3);
        game.seat(s).setClientId(ids[s], true);
        game.seat(s).setConnectionId(s == 1 ? conn[0] : (s == 2 ? conn[1] : 0));
    }
    GameInvariants::MoneyLog money;
    GameCallbacks callbacks;
    callbacks.moneyChangedHandsCB = &RecordMoney;
    game.setCallbacks(callbacks, &money);
    tarnex::TXUtil::seedForReplay(1, 1);
    game.setStartingPlayer(0);
    game.startGame();
    game.nextTurn();
    GameInvariants invariants(game.getStartingCash(), true);
    Hold(invariants.check(game, money), -1);
    size_t at = 0;
    while (at < size) {
        const size_t n = data[at++];
        // An exact-size copy of each packet, so any over-read is caught.
        std::vector<uint8_t> wire(data + at, data + (at + n <= size ? at + n : size));
        at += wire.size();
        host.inject(wire.data(), wire.size(), conn[at % 2], 54);
        int detail = 0;
        for (size_t k = host.pending(); k > 0; --k) {
            game.popCommand(detail);
            Hold(invariants.check(game, money), wire.size() > 13 ? wire[13] : -1);
        }
        // The host drops a sync; applied as a client would (checked blob),
        // the money it brings starts a new ledger. The input's own position
        // picks which of the two is tried.
        game.setServer(at % 2 == 0);
        if (game.syncFromServer()) {
            money.clear();
            invariants.restartLedger(game);
        }
        game.setServer(true);
        while (a.pending() > 0)
            delete a.popPacket(8);
        while (b.pending() > 0)
            delete b.popPacket(8);
    }
    return 0;
}
