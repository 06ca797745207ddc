/*
 * Builds the log's roll record from the game's current dice. The speed die's number is recovered
 * as the move total less the two ordinary dice, and a numberless face is read from the dice
 * manager's per-face table.
 */
#include "rules/GameLogEvent.h"

#include "board/BoardManager.h"
#include "board/DiceManager.h"
#include "rules/Game.h"

GameLogEvent MakeRollEvent(Game& game, short seat, int square)
{
    GameLogEvent roll {GameLogEvent::kRoll, seat, game.getDie(0), game.getDie(1), square};
    const int speed = game.getMoveTotal() - roll.a - roll.b;
    roll.d = speed > 0 ? speed : 0;
    DiceManager& dice = game.board().getDiceManager();
    const int face = game.getDie(2);
    if (dice.isRushDieInPlay() && face >= 1 && face <= 6) {
        const int event = DiceManager::m_isRushDieNumberRoll[face - 1].event;
        if (event == DiceManager::kRushBus)
            roll.e = GameLogEvent::kFaceBus;
        else if (event == DiceManager::kRushMascot)
            roll.e = GameLogEvent::kFaceMascot;
    }
    return roll;
}
