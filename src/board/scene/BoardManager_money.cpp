// The seats' money stacks beside the board: small, medium or large by the
// seat's cash against the starting cash, with a shadow under them. The
// changes the game flow asks for are recorded (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/scene/BoardSceneUtil.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/Player.h"

#include <cstdio>

namespace {

// Indexed by stack size: 0 is small, 1 is medium and 2 is large. This matches `shown` and the
// bounds check in setPlayerMoneyStackVisible. Each name is looked up numbered by seat.
const char* const kStackNames[3] = {"moneysm", "moneymed", "moneylg"};

} // namespace

void BoardManager::setupMoneyStacksForNewGame()
{
    for (int seat = 0; seat < 4; ++seat) {
        const Player* player = m_pGame != nullptr ? m_pGame->getPlayer(short(seat)) : nullptr;
        // Seats with no game or player, or at or past the number of players left, have every stack
        // and the shadow hidden.
        if (m_pGame == nullptr || player == nullptr || seat >= m_pGame->getNumberOfPlayersLeft()) {
            for (int stack = 0; stack < 3; ++stack)
                setPlayerMoneyStackVisible(stack, seat, false);
            setPlayerMoneyStackShadowVisible(seat, false);
        } else {
            const double cash = player->getCash();
            const double start = m_pGame->getStartingCash();
            // With a starting cash of 1500, a seat with 900 gets the small stack (900 <= 900), a
            // seat with 1950 the medium one, and a seat with more than 1950 the large one.
            const int shown = cash <= 0.6 * start ? 0 : cash <= 1.3 * start ? 1 : 2;
            for (int stack = 0; stack < 3; ++stack)
                setPlayerMoneyStackVisible(stack, seat, stack == shown);
            setPlayerMoneyStackShadowVisible(seat, true);
        }
        // The "moneystart" node is hidden for every seat, whether or not the seat plays.
        BoardScene::enable(
            BoardScene::findNumbered(m_pBoardElementsRoot, "moneystart", seat), false);
    }
}

void BoardManager::setPlayerMoneyStackVisible(int stack, int seat, bool visible)
{
    // The call is recorded before the range check, so a stack index out of range still shows up in
    // the record.
    Platform::Os::CallRecord::Add(
        "BoardManager::setPlayerMoneyStackVisible", {stack, seat, visible});
    if (stack < 0 || stack > 2)
        return;
    // In table-top mode the stack stays hidden whatever `visible` says.
    BoardScene::enable(BoardScene::findNumbered(m_pBoardElementsRoot, kStackNames[stack], seat),
        visible && !isTableTopMode());
}

void BoardManager::setPlayerMoneyStackShadowVisible(int seat, bool visible)
{
    Platform::Os::CallRecord::Add(
        "BoardManager::setPlayerMoneyStackShadowVisible", {seat, visible});
    BoardScene::enable(BoardScene::findNumbered(m_pBoardElementsRoot, "moneyshadow", seat),
        visible && !isTableTopMode());
}
