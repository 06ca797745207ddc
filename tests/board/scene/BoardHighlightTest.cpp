// Square highlights after loading: a group lit, the others darkened.
#include "BoardSceneFixture.h"

#include "engine/txscene/TXGraphObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace BoardSceneTest {
namespace {

// Adds nothing to the scene fixture.
class BoardHighlightTest : public BoardSceneFixture { };

// Lights group 3 and square 12 with one material and darkens every other square with another. All
// 40 nodes stay enabled with exactly one modifier material. Highlighting also hides the board spec
// node.
TEST_F(BoardHighlightTest, AGroupLitWithItsUtilityAndTheRestDarkened)
{
    load(0, false);
    m_board->setBoardSpecVisible(true);
    m_board->highlightPropGroup(3);
    const std::vector<short> group = m_game.getGroupMembers(3);
    const tarnex::TXMaterial* lit
        = m_board->getHighlightNode(group.front())->getModifierMaterial(0);
    const tarnex::TXMaterial* dark = m_board->getHighlightNode(0)->getModifierMaterial(0);
    EXPECT_NE(lit, dark);
    for (short s = 0; s < 40; ++s) {
        const tarnex::TXGraphObject* node = m_board->getHighlightNode(s);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isEnabled()) << s;
        ASSERT_EQ(node->getModifierMaterialCount(), 1u) << s;
        const bool member = std::find(group.begin(), group.end(), s) != group.end() || s == 12;
        EXPECT_EQ(node->getModifierMaterial(0), member ? lit : dark) << s;
    }
    EXPECT_FALSE(m_board->getBoardSpecNode()->isEnabled());
    // Mode 0 disables a square's highlight. Mode 7 is ignored, so the node stays disabled.
    m_board->setPropertyHighlight(12, 0);
    EXPECT_FALSE(m_board->getHighlightNode(12)->isEnabled());
    m_board->setPropertyHighlight(12, 7); // not a mode: nothing changes
    EXPECT_FALSE(m_board->getHighlightNode(12)->isEnabled());
}

// Group 2's bit is set only when its last square belongs to the same seat as the others.
TEST_F(BoardHighlightTest, AGroupOwnedWholeSetsItsBit)
{
    load(0, false);
    const std::vector<short> group = m_game.getGroupMembers(2);
    ASSERT_GE(group.size(), 2u);
    struct Case {
        short lastOwner;
        bool complete;
    };
    for (const Case& c : {Case {1, true}, Case {0, false}, Case {-1, false}}) {
        for (short s : group)
            m_game.m_sOwner[s] = 1;
        m_game.m_sOwner[group.back()] = c.lastOwner;
        // Rechecking any member recomputes the group's bit.
        m_board->checkPropVantry(group.front());
        EXPECT_EQ((m_board->getCompleteGroupMask() >> 2) & 1, c.complete ? 1 : 0) << c.lastOwner;
    }
}

} // namespace
} // namespace BoardSceneTest
