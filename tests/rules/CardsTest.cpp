/*
 * Checks card drawing and card effects on the bundle's decks. order() rigs the next draws of a
 * deck, and drawCard draws while passing over cards that cannot be used. handleCard applies one
 * named card for a seat directly, so effect tests need no rigging. The fixture's money records let
 * payments be checked against the bank.
 */
#include "RulesFixture.h"

namespace {

// Deck 0 of the bundle: card 10 collects 10 from each player, card 11 moves to
// the start square, card 13 is the jail card. Deck 1: card 13 pays each 50.
class CardsTest : public RulesTest {
protected:
    // Puts `cards` at the next draw positions of the deck.
    void order(short deck, std::initializer_list<short> cards)
    {
        CardDeckManager& d = game->getCardDeckManager();
        // Cards go at positions 1 onward and the index is reset to 0, so the next draw takes
        // position 1.
        short pos = 1;
        for (short c : cards)
            d.SetDeckCard(deck, pos++, c);
        d.SetDeckIndex(deck, 0);
    }
};

// Card 10 needs 10 from each opponent. While seat 2 has only 5 it is passed over and card 0 is
// drawn instead; with exactly 10 it is drawn.
TEST_F(CardsTest, CollectFromEachIsPassedOverWhileAnOpponentCannotPay)
{
    start(3);
    order(0, {10, 0});
    seat(2).setCash(5);
    EXPECT_EQ(game->drawCard(0, 0, false), 0);
    order(0, {10, 0});
    seat(2).setCash(10);
    EXPECT_EQ(game->drawCard(0, 0, false), 10);
}

TEST_F(CardsTest, CollectFromEachMovesMoneyThroughTheBankAndRecordsTheTotal)
{
    start(3);
    seat(2).setCash(-5); // owes money: does not pay
    const int before = seat(0).getCash();
    // Seat 2, in debt, is skipped, so seat 0 gains only seat 1's 10. GetCardData(0, 10, 2) records
    // that total.
    game->handleCard(0, 10, 0);
    EXPECT_EQ(seat(0).getCash(), before + 10);
    EXPECT_EQ(game->getCardDeckManager().GetCardData(0, 10, 2), 10);
    int sum = 0;
    for (const MoneyRecord& m : money) {
        EXPECT_EQ(m.reason, kMoneyCard);
        // Payments into the bank count plus and payouts minus. A sum of 0 means every payment in
        // was matched by the payout to seat 0.
        sum += (m.to == -1 ? m.amount : -m.amount);
    }
    EXPECT_EQ(sum, 0);
}

TEST_F(CardsTest, HeldJailCardsAreNeverDrawn)
{
    start(2);
    seat(1).setJailCard(0, true);
    game->setGetOutOfJailCardInDeck(0, false);
    // 48 draws is three passes through the 16-card deck.
    for (int i = 0; i < 48; ++i)
        EXPECT_NE(game->drawCard(0, 0, false), 13);
}

TEST_F(CardsTest, DeckOfOnlySkippableCardsYieldsNoCard)
{
    start(2);
    CardDeckManager& d = game->getCardDeckManager();
    // Deck sizes must lie in 1..16; 0 and 17 are refused below.
    ASSERT_TRUE(d.SetDeckSize(1));
    d.SetDeckCard(0, 0, 13);
    game->setGetOutOfJailCardInDeck(0, false);
    // The only card is the jail card, now out of the deck, so the draw returns -1 and records no
    // last card.
    EXPECT_EQ(game->drawCard(0, 0, true), -1);
    EXPECT_EQ(d.GetLastCard(0), -1);
    EXPECT_FALSE(d.SetDeckSize(0));
    EXPECT_FALSE(d.SetDeckSize(17));
}

TEST_F(CardsTest, MoveToStartFromThirtyPassesTheStart)
{
    start(2);
    seat(0).setSquare(30);
    const int passes = seat(0).getPassedStartCount();
    game->handleCard(0, 11, 0);
    EXPECT_EQ(seat(0).getSquare(), 0);
    EXPECT_EQ(seat(0).getPreviousSquare(), 30);
    EXPECT_TRUE(seat(0).hasPassedStart());
    EXPECT_EQ(seat(0).getPassedStartCount(), passes + 1);
    // Moving by card counts as landing, so square 0's landed-on count becomes 1.
    EXPECT_EQ(game->getPropertyLandedOnCount(0), 1);
}

TEST_F(CardsTest, MovementCards)
{
    struct Case {
        short deck, card, from, to;
        bool modifier;
    };
    // The rent modifier is set only by the station and utility cards. Backward moves and advances
    // wrap modulo 40, for example 2 - 3 gives 39.
    const Case cases[] = {
        {1, 5, 7, 15, true}, // next station
        {1, 5, 36, 5, true}, // next station wraps
        {1, 7, 22, 28, true}, // next utility
        {1, 8, 7, 4, false}, // back three
        {1, 8, 2, 39, false}, // back three wraps
        {1, 1, 30, 24, false}, // advance to 24 wraps forward
    };
    for (const Case& c : cases) {
        start(2);
        seat(0).setSquare(c.from);
        game->handleCard(c.deck, c.card, 0);
        EXPECT_EQ(seat(0).getSquare(), c.to) << c.card << " from " << c.from;
        EXPECT_EQ(game->getCardRentModifier(), c.modifier);
    }
}

TEST_F(CardsTest, PayEachAndRepairs)
{
    start(3);
    const int before = seat(0).getCash();
    // Paying 50 to each of the two other seats costs 100, and the card records that total.
    game->handleCard(1, 13, 0); // pay each 50
    EXPECT_EQ(seat(0).getCash(), before - 100);
    EXPECT_EQ(game->getCardDeckManager().GetCardData(1, 13, 2), 100);
    own(0, {6, 8, 9});
    game->setPropertyHouses(6, 5);
    game->setPropertyHouses(8, 2);
    const int cash = seat(0).getCash();
    game->handleCard(0, 14, 0); // 40 per house, 115 per hotel
    // Two houses at 40 plus one hotel at 115.
    EXPECT_EQ(seat(0).getCash(), cash - 80 - 115);
}

TEST_F(CardsTest, SpeedBoardDoublesPaymentsForALevelOneSeat)
{
    start(2, 3);
    game->getCardDeckManager().SetRushMode(true);
    game->getCardDeckManager().InitializeRushDecks();
    seat(0).upgradePlayerLevel();
    int cash = seat(0).getCash();
    game->handleCard(0, 1, 0); // collect 50
    EXPECT_EQ(seat(0).getCash(), cash + 100);
    cash = seat(0).getCash();
    game->handleCard(1, 4, 0); // pay 50 per racer, doubled for level-one racers
    EXPECT_EQ(seat(0).getCash(), cash - 100 - 50);
    EXPECT_EQ(game->getCardDeckManager().GetDeckStringID(0), 0xf54adfd5u);
}

TEST_F(CardsTest, ShuffleKeepsEveryCardOnce)
{
    start(2);
    game->getCardDeckManager().ShuffleDeck();
    for (short deck = 0; deck < 2; ++deck) {
        int seen = 0;
        for (int pos = 0; pos < 16; ++pos)
            seen |= 1 << game->getCardDeckManager().GetDeckCard(deck, pos);
        EXPECT_EQ(seen, 0xFFFF);
    }
}

} // namespace
