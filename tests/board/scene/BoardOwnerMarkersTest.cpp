// Owner markers after loading: the seat's material, the complete-group
// dressing, markers held back until their purchase is revealed, the purchase
// effect, the controller's notice of a completed colour group and the
// mortgage stamp's queue.
#include "BoardSceneFixture.h"
#include "SquaresHost.h"

#include "board/SceneParticles.h"
#include "engine/txscene/TXGraphObject.h"
#include "rules/Player.h"

#include <gtest/gtest.h>

#include <vector>

namespace BoardSceneTest {
namespace {

using tarnex::TXMaterial;

// Loads the board with game type 0 and no table-top mode for every test. It hooks in a SquaresHost
// whose sound and notice counters the tests read.
class BoardOwnerMarkersTest : public BoardSceneFixture {
protected:
    void SetUp() override
    {
        BoardSceneFixture::SetUp();
        // When the base fixture skipped, the board was never initialised, so loading must not run.
        if (IsSkipped())
            return;
        load(0, false);
        m_board->setSquaresHost(&m_host);
    }
    // Lists the marker's materials in modifier-slot order. The list is empty when the square has
    // no marker node.
    std::vector<TXMaterial*> materials(short square) const
    {
        const tarnex::TXGraphObject* marker = m_board->getOwnerMarkerNode(square);
        std::vector<TXMaterial*> list;
        for (size_t i = 0; marker != nullptr && i < marker->getModifierMaterialCount(); ++i)
            list.push_back(marker->getModifierMaterial(i));
        return list;
    }
    // Gives the order setPropertyOwners must produce: the seat's material, then complete-group
    // materials 1 and 0.
    std::vector<TXMaterial*> seatMaterials(int seat, bool complete) const
    {
        if (!complete)
            return {m_board->getOwnerMaterial(seat)};
        return {m_board->getOwnerMaterial(seat), m_board->getCompleteGroupMaterial(1),
            m_board->getCompleteGroupMaterial(0)};
    }
    // Dereferences the node directly, so it is only for squares that have an owner marker.
    bool markerShown(short square) const
    {
        return m_board->getOwnerMarkerNode(square)->isEnabled();
    }

    SquaresHost m_host;
};

// Seat 0 owns all of group 1. Seat 1 owns one mortgaged square of group 2, and the rest of group 2
// is left unowned.
TEST_F(BoardOwnerMarkersTest, MarkersCarryTheSeatMaterialAndCompleteGroupsAddTheirTwo)
{
    const std::vector<short> whole = m_game.getGroupMembers(1);
    const std::vector<short> part = m_game.getGroupMembers(2);
    ASSERT_GE(whole.size(), 2u);
    ASSERT_GE(part.size(), 2u);
    ASSERT_NE(m_board->getOwnerMaterial(0), m_board->getOwnerMaterial(1));
    for (short s : whole)
        m_game.m_sOwner[s] = 0;
    m_game.m_sOwner[part[0]] = 1;
    m_game.setPropertyAsMortgaged(part[0], true);
    // Twice: the markers are dressed again, not dressed on top.
    m_board->setPropertyOwners();
    // If materials were appended, the second pass would double the list and the equality checks
    // below would fail.
    m_board->setPropertyOwners();
    for (short s : whole) {
        EXPECT_TRUE(markerShown(s)) << s;
        EXPECT_EQ(materials(s), seatMaterials(0, true)) << s;
    }
    EXPECT_TRUE(markerShown(part[0]));
    EXPECT_EQ(materials(part[0]), seatMaterials(1, false));
    EXPECT_TRUE(m_board->getMortgageMarkerNode(part[0])->isEnabled());
    EXPECT_FALSE(markerShown(part[1]));
    EXPECT_FALSE(markerShown(0));

    // The stamp square's mortgage marker is the stamp's to change.
    m_game.setPropertyAsMortgaged(part[0], false);
    // While part[0] is the stamp square, the refresh leaves its mortgage marker shown even though
    // the square is no longer mortgaged. Setting the stamp square to -1 lets the next refresh hide
    // it.
    m_board->setStampSquare(part[0]);
    m_board->setPropertyOwners();
    EXPECT_TRUE(m_board->getMortgageMarkerNode(part[0])->isEnabled());
    m_board->setStampSquare(-1);
    m_board->setPropertyOwners();
    EXPECT_FALSE(m_board->getMortgageMarkerNode(part[0])->isEnabled());

    // One square's refresh: the group lost, then its seat changed.
    m_game.m_sOwner[whole[1]] = 1;
    // whole[0] keeps seat 0 but drops the complete-group pair, because its group is now split.
    m_board->setPropertyOwner(whole[0]);
    EXPECT_EQ(materials(whole[0]), seatMaterials(0, false));
    m_board->setPropertyOwner(whole[1]);
    EXPECT_EQ(materials(whole[1]), seatMaterials(1, false));
    // An owner of -1 hides the marker.
    m_game.m_sOwner[whole[1]] = -1;
    m_board->setPropertyOwner(whole[1]);
    EXPECT_FALSE(markerShown(whole[1]));
}

// propChangedOwners marks an owned square as deferred, using bit n of a 64-bit mask for square n.
// setPropertyOwners keeps that marker hidden while still dressing the rest of the complete group.
// asyncSetProperty reveals it, clears its bit and plays one sound.
TEST_F(BoardOwnerMarkersTest, ADeferredOwnerWaitsForItsReveal)
{
    const std::vector<short> group = m_game.getGroupMembers(1);
    ASSERT_GE(group.size(), 2u);
    m_game.m_sOwner[group[0]] = 2;
    m_board->setPropertyOwners();
    m_game.m_sOwner[group[1]] = 2; // completes the group
    m_board->propChangedOwners(group[1]);
    m_board->propChangedOwners(group[1] + 1); // not owned: nothing to wait for
    EXPECT_EQ(m_board->getDeferredOwners(), uint64_t(1) << group[1]);

    m_board->setPropertyOwners();
    EXPECT_FALSE(markerShown(group[1]));
    EXPECT_EQ(materials(group[0]), seatMaterials(2, true));

    m_board->asyncSetProperty(group[1]);
    EXPECT_EQ(m_board->getDeferredOwners(), 0u);
    EXPECT_TRUE(markerShown(group[1]));
    EXPECT_EQ(materials(group[1]), seatMaterials(2, true));
    EXPECT_EQ(m_host.sounds, 1);
}

TEST_F(BoardOwnerMarkersTest, PurchaseEffectWearsTheOwnersColour)
{
    // Captures the particle effects spawned while it lives.
    BoardTest::SceneParticles particles({0xc1666733u});
    m_game.m_sOwner[1] = 1;
    m_board->spawnMarkerParticle(1);
    m_board->spawnMarkerParticle(3); // unowned: the effect's own colours
    // There is no square 40, so no effect or sound follows. The two expected effects and two
    // sounds come from squares 1 and 3.
    m_board->spawnMarkerParticle(40); // no such square
    const auto effects = particles.effects();
    ASSERT_EQ(effects.size(), 2u);
    const tarnex::TXRectF& tile = m_board->getTileRect(1);
    // The effect sits at the tile's centre, with the tile rect's y used as world z, at height
    // 0.317.
    EXPECT_FLOAT_EQ(effects[0]->position.x, tile.x + tile.width / 2);
    EXPECT_FLOAT_EQ(effects[0]->position.y, 0.317f);
    EXPECT_FLOAT_EQ(effects[0]->position.z, tile.y + tile.height / 2);
    EXPECT_NE(effects[0]->effectFlags & tarnex::TXRunningParticleEffect::kTint, 0u);
    // Square 1 is owned by seat 1, and this is the tint the test expects for that seat.
    EXPECT_EQ(effects[0]->tint[0], 255);
    EXPECT_EQ(effects[0]->tint[1], 218);
    EXPECT_EQ(effects[0]->tint[2], 8);
    EXPECT_EQ(effects[1]->effectFlags & tarnex::TXRunningParticleEffect::kTint, 0u);
    EXPECT_EQ(m_host.sounds, 2);
}

// checkPropVantry sets the group's bit in the complete-group mask whenever seat 3 holds the whole
// group, human or not. The host's notice comes only for a human seat, and here only for groups 1
// and 8. Clearing the owners clears the bit again.
TEST_F(BoardOwnerMarkersTest, OnlyAHumanSeatsColourGroupTakesTheNotice)
{
    struct Case {
        short group;
        bool human;
        int notices;
    };
    for (const Case& c : {Case {1, true, 1}, Case {8, true, 1}, Case {9, true, 0},
             Case {10, true, 0}, Case {1, false, 0}}) {
        SCOPED_TRACE(c.group);
        const std::vector<short> members = m_game.getGroupMembers(c.group);
        ASSERT_FALSE(members.empty());
        m_game.getPlayer(3)->setHuman(c.human);
        for (short s : members)
            m_game.m_sOwner[s] = 3;
        m_host.notices = 0;
        m_board->checkPropVantry(members.back());
        EXPECT_NE(m_board->getCompleteGroupMask() & (1u << c.group), 0u);
        EXPECT_EQ(m_host.notices, c.notices);
        for (short s : members)
            m_game.m_sOwner[s] = -1;
        m_board->checkPropVantry(members.back());
        EXPECT_EQ(m_board->getCompleteGroupMask() & (1u << c.group), 0u);
    }
}

// Through setMortgagedProperty, a human seat's change whose marker visibility would flip makes
// that square the stamp square. A change that matches the marker clears the stamp square to -1,
// and so does square -1. A computer seat or square 40 leaves the earlier 7 in place.
TEST_F(BoardOwnerMarkersTest, TheStampIsQueuedForHumanSeatsWhereTheMarkerChanges)
{
    constexpr short kBefore = 7;
    struct Case {
        const char* name;
        short square;
        bool human;
        int state; // 2 mortgaged, 3 unmortgaged
        bool markerShown;
        short stamp;
    };
    for (const Case& c : {
             Case {"mortgaged, marker to show", 5, true, 2, false, 5},
             Case {"mortgaged, marker shown already", 5, true, 2, true, -1},
             Case {"unmortgaged, marker to hide", 5, true, 3, true, 5},
             Case {"unmortgaged, marker hidden already", 5, true, 3, false, -1},
             Case {"a computer seat", 5, false, 2, false, kBefore},
             Case {"no square clears", -1, false, 2, false, -1},
             Case {"beyond the board", 40, true, 2, false, kBefore},
         }) {
        SCOPED_TRACE(c.name);
        m_game.getPlayer(1)->setHuman(c.human);
        // Sets the marker directly to stand for the board's state before the change.
        m_board->getMortgageMarkerNode(5)->setEnabled(c.markerShown);
        m_board->setStampSquare(kBefore);
        m_board->setMortgagedProperty(c.square, 1, c.state);
        EXPECT_EQ(m_board->getStampSquare(), c.stamp);
    }
}

} // namespace
} // namespace BoardSceneTest
