// The title-deed and jail cards: dealt onto the seats' piles, shown to the
// camera, moved back to the bank, and dealt again once a move is over.
#include "BoardSceneFixture.h"
#include "SquaresHost.h"

#include "engine/txcamera/TXCameraController.h"
#include "engine/txscene/TXBounds.h"
#include "engine/txscene/TXGraphObject.h"
#include "rules/Player.h"
#include "rules/SquareCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace BoardSceneTest {
namespace {

using tarnex::TXVector3;
using tarnex::TXVector4;

// Fixture for the card tests: looks up card nodes by index and compares their local transforms
// within fixed tolerances. m_host is plugged into the board only by the network-override test.
class BoardCardsTest : public BoardSceneFixture {
protected:
    // Returns the board's card node for index i. A null node records a non-fatal failure tagged
    // with the index.
    tarnex::TXGraphObject& card(int i) const
    {
        tarnex::TXGraphObject* node = m_board->getCardNode(i);
        EXPECT_NE(node, nullptr) << i;
        return *node;
    }
    // Compares local position, not world position, axis by axis within 1e-4.
    static void expectAt(const tarnex::TXGraphObject& node, const TXVector3& p)
    {
        const TXVector3& q = node.getLocalPosition();
        EXPECT_NEAR(q.x, p.x, 1e-4f);
        EXPECT_NEAR(q.y, p.y, 1e-4f);
        EXPECT_NEAR(q.z, p.z, 1e-4f);
    }
    // For unit quaternions, the absolute dot product is 1 only when both describe the same turn,
    // so either sign of the stored rotation passes, within 1e-3.
    static void expectTurned(const tarnex::TXGraphObject& node, const TXVector4& rotation)
    {
        TXVector4 q;
        node.getLocalRotation(q);
        EXPECT_NEAR(std::fabs(q.dot(rotation)), 1.0f, 1e-3f); // q and -q turn alike
    }
    // Outlives every use the board makes of it, because it is a fixture member and the board
    // receives its address through setSquaresHost.
    SquaresHost m_host;
};

// Squares 1, 3, 6 and 8 go to seats 0 to 3, and seat 2 holds the second jail deck's card. Each
// owned deed lands on its owner's pile, turned towards that seat. Unowned square 9 and the unheld
// first jail card (40) lie at the bank, and the held one (41) lies on seat 2's pile.
TEST_F(BoardCardsTest, CardsAreDealtOntoTheirOwnersPilesTurnedToTheSeats)
{
    load(0, false);
    m_game.m_sOwner[1] = 0;
    m_game.m_sOwner[3] = 1;
    m_game.m_sOwner[6] = 2;
    m_game.m_sOwner[8] = 3;
    // Deck 1 is the second jail card, which is node 41 on the 40-square board.
    m_game.getPlayer(2)->setJailCard(1, true);
    // The deal places every card at once, so nothing is left moving when it returns.
    m_board->dealCards();
    struct Case {
        int card;
        TXVector3 position;
        TXVector4 rotation;
    };
    // Each case gives the card index, its expected local position and its expected facing. Bank
    // cards stay enabled after a deal.
    for (const Case& c : {
             Case {1, {-31.0f, 0.1f, -12.52f}, BoardManager::m_vFaceW},
             Case {3, {33.0f, 0.2f, 12.52f}, BoardManager::m_vFaceE},
             Case {6, {4.2f, 0.1f, -31.78f}, BoardManager::m_vFaceN},
             Case {8, {-4.2f, 0.2f, 33.69f}, BoardManager::m_vFaceS},
             Case {9, {-40.0f, 0.0f, 50.0f}, BoardManager::m_vFaceS}, // the bank
             Case {40, {-40.0f, 0.0f, 50.0f}, BoardManager::m_vFaceS},
             Case {41, {20.96f, 0.2f, -53.183f}, BoardManager::m_vFaceN},
         }) {
        SCOPED_TRACE(c.card);
        expectAt(card(c.card), c.position);
        expectTurned(card(c.card), c.rotation);
        EXPECT_TRUE(card(c.card).isEnabled());
    }
    EXPECT_FALSE(m_board->areCardsMoving());
}

TEST_F(BoardCardsTest, AShownCardFacesTheCameraAndADealWaitsForItsReturn)
{
    load(0, false);
    m_game.m_sOwner[1] = 0;
    m_board->dealCards();
    const tarnex::TXCamera* camera = m_graph.getCameraController()->getCamera();
    TXVector3 shown;
    TXVector4 facing;
    // Seat -2 asks for the pose in front of the camera. The call must succeed, and its pose is
    // used below to check the halfway point and the facing.
    ASSERT_TRUE(m_board->getCardLocation(1, -2, shown, facing, 0.0f));
    // A one-second move from seat 0's pile to the camera, so the half-second update below leaves
    // the card at the midpoint.
    m_board->moveCard(1, -2, true, 1.0f, 0.0f);
    EXPECT_TRUE(m_board->areCardsMoving());
    EXPECT_EQ(m_board->getShownCard(), 1);

    // While the card travels, a deal waits and other moves are refused.
    m_game.m_sOwner[3] = 2;
    // A deal while a card travels only sets the pending flag and moves nothing.
    m_board->dealCards();
    EXPECT_TRUE(m_board->isDealAgainPending());
    const TXVector3 before = card(3).getLocalPosition();
    // Refused while card 1 is moving, so card 3 keeps the position recorded just before.
    m_board->moveCard(3, 1, false, 0.5f, 0.0f);
    m_board->updateCard(0.5f);
    EXPECT_TRUE(m_board->areCardsMoving());
    expectAt(card(3), before);
    // 0.5 s of a 1.0 s move gives the plain average of the pile position (-31, 0.1, -12.52) and
    // the shown position, so the path is linear.
    expectAt(card(1), (TXVector3 {-31.0f, 0.1f, -12.52f} + shown) * 0.5f);

    // The shown card goes in front of the camera, face towards it; the
    // waiting deal then sends every card to its owner, the shown one too.
    const TXVector3 toCard = shown - camera->getWorldPosition();
    // The shown pose lies 17.92 units along the camera's view direction and 0.14 along its up
    // vector from the camera.
    EXPECT_NEAR(toCard.dot(camera->getWorldDirection()), 17.92f, 1e-3f);
    EXPECT_NEAR(toCard.dot(camera->getWorldUp()), 0.14f, 1e-3f);
    TXVector3 face;
    // Rotating the card's local +Y by the shown facing gives the face direction, which must point
    // straight back against the view direction.
    facing.quaternionRotateVector({0, 1, 0}, face);
    EXPECT_NEAR(face.dot(camera->getWorldDirection()), -1.0f, 1e-3f);
    // This completes the one-second move. On arrival the pending deal runs: every card snaps to
    // its owner's pile, card 3 goes to seat 2, no card remains shown, and nothing is still moving.
    m_board->updateCard(0.5f);
    EXPECT_FALSE(m_board->areCardsMoving());
    EXPECT_FALSE(m_board->isDealAgainPending());
    EXPECT_EQ(m_board->getShownCard(), -1);
    expectAt(card(1), {-31.0f, 0.1f, -12.52f});
    expectAt(card(3), {12.52f, 0.2f, -33.69f});
    // A further update must leave the dealt cards where they are.
    m_board->updateCard(1.0f); // nothing moves any more
    expectAt(card(1), {-31.0f, 0.1f, -12.52f});
}

TEST_F(BoardCardsTest, ACardReachingTheBankIsHidden)
{
    load(0, false);
    m_game.m_sOwner[8] = 3;
    m_board->dealCards();
    // Target -1 is the bank, reached in 0.5 s.
    m_board->moveCard(8, -1, true, 0.5f, 0.0f);
    m_board->updateCard(0.25f);
    // After a quarter of a half-second move the card is halfway from seat 3's pile (-4.2, 0.2,
    // 33.69) to the bank (-40, 0, 50). In y that is (0.2 + 0) / 2 = 0.1.
    expectAt(card(8), {(-4.2f - 40.0f) / 2, 0.1f, (33.69f + 50.0f) / 2});
    EXPECT_TRUE(card(8).isEnabled());
    m_board->updateCard(0.25f);
    // Arriving at the bank disables the node. A card on its way there stays enabled until arrival.
    expectAt(card(8), BoardManager::m_vCardLocationBank);
    EXPECT_FALSE(card(8).isEnabled());

    // A card travelling to a seat stays in sight.
    m_board->moveCard(8, 2, true, 0.5f, 0.0f);
    m_board->updateCard(0.5f);
    EXPECT_TRUE(card(8).isEnabled());
}

TEST_F(BoardCardsTest, SpeedBoardCardsLieWhereTheirClassicSquaresDoAndStayInRange)
{
    // Game type 3 loads the 32-square board, whose jail cards are 32 and 33.
    load(3, false);
    struct Case {
        int card;
        bool found;
        TXVector3 position; // the pile of seat 3
    };
    // Each case queries seat 3's pile. For indices past the jail cards, or negative ones, the call
    // returns false and still writes the bank location to the output position.
    for (const Case& c : {
             Case {1, true, {-12.52f, 0.1f, 31.78f}},
             Case {4, true, {21.38f, 0.1f, 44.61f}}, // classic 5
             Case {31, true, {4.22f, 0.2f, 46.54f}}, // classic 39
             Case {32, true, {-20.96f, 0.1f, 47.871f}}, // the jail cards
             Case {33, true, {-20.96f, 0.2f, 53.183f}},
             Case {34, false, BoardManager::m_vCardLocationBank},
             Case {-1, false, BoardManager::m_vCardLocationBank},
         }) {
        SCOPED_TRACE(c.card);
        TXVector3 p;
        TXVector4 q;
        // The cast to short matches the card parameter's type, including for -1.
        EXPECT_EQ(m_board->getCardLocation(short(c.card), 3, p, q, 0.0f), c.found);
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        EXPECT_NEAR(p.z, c.position.z, 1e-4f);
    }

    // A moving card is the speed square's own node, not its classic
    // counterpart's; the second jail card moves its own node too.
    const TXVector3 classicSix = card(6).getLocalPosition();
    m_board->moveCard(5, 0, true, 0.5f, 0.0f);
    m_board->updateCard(0.5f);
    // A full 0.5 s update places card 5 on seat 0's pile.
    expectAt(card(5), {-31.0f, 0.1f, -4.2f});
    expectAt(card(6), classicSix);
    m_board->moveCard(33, 1, true, 0.5f, 0.0f);
    m_board->updateCard(0.5f);
    expectAt(card(33), {53.0f, 0.2f, 20.96f});
    // An index beyond the last card starts no move.
    m_board->moveCard(34, 1, true, 0.5f, 0.0f); // no such card
    EXPECT_FALSE(m_board->areCardsMoving());

    // With seat 0 holding the first jail card, the deal puts 32 on seat 0's pile and sends 33 back
    // to the bank, even though it was moved to seat 1 just above.
    m_game.getPlayer(0)->setJailCard(0, true);
    m_board->dealCards();
    expectAt(card(32), {-47.0f, 0.1f, -20.96f});
    expectAt(card(33), BoardManager::m_vCardLocationBank);
}

// Every card, on each seat's pile and in the bank, on either board, lies
// within the top of the environment's table and does not sink into it.
TEST_F(BoardCardsTest, EveryPileLiesOnTheTable)
{
    // Runs for both the 40-square and the 32-square board.
    for (int gameType : {0, 3}) {
        load(gameType, false);
        const tarnex::TXGraphObject* table
            = tarnex::TXGraphObject::findByName(m_graph.getRoot(), "table");
        ASSERT_NE(table, nullptr);
        // Every square gets the same owner, so all deeds gather on one pile, or all in the bank
        // for kOwnerNone.
        for (short owner : {kOwnerNone, short(0), short(1), short(2), short(3)}) {
            SCOPED_TRACE(testing::Message() << "game type " << gameType << ", owner " << owner);
            for (short& square : m_game.m_sOwner)
                square = owner;
            // Only the seat whose index equals owner holds both jail cards. Every other seat holds
            // neither.
            for (short seat = 0; seat < 4; ++seat) {
                for (int deck = 0; deck < 2; ++deck)
                    m_game.getPlayer(seat)->setJailCard(deck, seat == owner);
            }
            m_board->dealCards();
            // A zero-length scene update runs before the world boxes are read, so the boxes are
            // taken after the deal has placed the cards in the graph.
            m_graph.update(0.0f);
            const tarnex::TXAABB& top = table->getWorldAABB();
            int cards = 0;
            std::string beyond; // the cards not on the table
            // Empty slots, such as the one for square 2, are skipped and not counted.
            for (int i = 0; i < BoardManager::kCardNodeCount; ++i) {
                const tarnex::TXGraphObject* node = m_board->getCardNode(i);
                if (node == nullptr)
                    continue;
                ++cards;
                const tarnex::TXAABB& box = node->getWorldAABB();
                // A card fails if its box reaches past the table top's box in x or z, or if its
                // bottom lies more than 1e-3 below the table's top face.
                if (box.minimum.x < top.minimum.x || box.maximum.x > top.maximum.x
                    || box.minimum.z < top.minimum.z || box.maximum.z > top.maximum.z
                    || box.minimum.y < top.maximum.y - 1e-3f)
                    beyond += " " + std::to_string(i);
            }
            // Gathering the failing indices into one string lets a single check name all of them.
            EXPECT_EQ(beyond, "");
            // Guards against the loop passing only because few or no card nodes were found.
            EXPECT_GT(cards, 20);
        }
    }
}

TEST_F(BoardCardsTest, ANetworkOverrideHoldsTheCardsBack)
{
    load(0, false);
    // With the host reporting an override, the deal leaves seat 0's card at the bank. Once the
    // override is cleared, the next deal puts it on seat 0's pile.
    m_board->setSquaresHost(&m_host);
    m_game.m_sOwner[1] = 0;
    m_host.overridden = true;
    m_board->dealCards();
    expectAt(card(1), BoardManager::m_vCardLocationBank);
    m_host.overridden = false;
    m_board->dealCards();
    expectAt(card(1), {-31.0f, 0.1f, -12.52f});
}

} // namespace
} // namespace BoardSceneTest
