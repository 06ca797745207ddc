// Square highlights: a darkened board with a colour group lit; the mask of
// the groups one seat owns whole, with the controller's notice when a human
// seat completed a colour group. The changes
// the game flow asks for are recorded (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/IBoardSquaresHost.h"
#include "board/scene/BoardSceneUtil.h"
#include "platform/os/CallRecord.h"
#include "rules/Game.h"
#include "rules/Player.h"

void BoardManager::setPropertyHighlight(int square, int level)
{
    Platform::Os::CallRecord::Add("BoardManager::setPropertyHighlight", {square, level});
    if (square < 0 || square >= kClassicSquareCount || level < 0 || level > 2)
        return;
    tarnex::TXGraphObject* node = m_apHighlightNodes[square];
    if (node == nullptr)
        return;
    if (level == 0) {
        BoardScene::enable(node, false);
        return;
    }
    BoardScene::enable(node, true);
    node->clearModifierMaterials();
    BoardScene::attach(node, m_apHighlightMaterials[level]);
}

void BoardManager::highlightPropGroup(int group)
{
    Platform::Os::CallRecord::Add("BoardManager::highlightPropGroup", {group});
    const bool classic = !m_bRushBoard;
    for (short s = 0; s < m_iSquareCount; ++s) {
        const bool member = m_pGame != nullptr && m_pGame->getPropertyGroupID(s) == group;
        // The utilities beside groups 3 and 6 light with them.
        const bool utility = classic && ((group == 3 && s == 12) || (group == 6 && s == 28));
        setPropertyHighlight(s, member || utility ? 2 : 1);
    }
    setBoardSpecVisible(false);
}

void BoardManager::checkPropVantry(short square)
{
    Platform::Os::CallRecord::Add("BoardManager::checkPropVantry", {square});
    if (m_pGame == nullptr || square < 0 || square >= m_iSquareCount)
        return;
    const int group = m_pGame->getPropertyGroupID(square);
    const short owner = m_pGame->getPropertyOwner(square);
    if (group <= 0 || group > 15)
        return;
    // Walk the group from the next square while the owner stays the same.
    short s = owner >= 0 ? m_pGame->findNextPropertyOfGroup(square) : -1;
    while (s >= 0 && s != square && m_pGame->getPropertyOwner(s) == owner)
        s = m_pGame->findNextPropertyOfGroup(s);
    const uint16_t bit = uint16_t(1u << group);
    if (s != square) {
        m_uCompleteGroupMask &= uint16_t(~bit);
        return;
    }
    m_uCompleteGroupMask |= bit;
    // Stations and utilities make no colour group worth the notice.
    const Player* player = m_pGame->getPlayer(owner);
    if (m_pSquaresHost != nullptr && player != nullptr && player->isHuman()
        && group != kGroupStations && group != kGroupUtilities)
        m_pSquaresHost->noteHumanCompletedGroup();
}
