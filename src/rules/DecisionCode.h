#pragma once

// Result codes of a seat's decision, from which the controller chooses its
// next state: AIPlayer::DoTurn and its steps (AskBuyProperty, BuildHouses,
// AISellAndMortgage...), the auction and trade answers, and
// NetGame::popCommand for a command a peer sent.
enum DecisionCode : int {
    kDecisionNone = -1, // nothing decided (yet)
    kDecisionRoll = 0,
    kDecisionBailPaid = 1,
    kDecisionJailCardUsed = 2,
    kDecisionTradeOffered = 3, // an offer waits for a human partner
    kDecisionComputerTradeDone = 4, // a trade between computer seats was carried out
    kDecisionBuilt = 5, // houses built or squares unmortgaged
    kDecisionMoneyRaised = 6, // buildings sold or squares mortgaged
    kDecisionEndTurn = 7,
    kDecisionRemoteEndTurn = 8, // a peer ended its turn
    // Trade answers (AIPlayer::AskApproveTrade, a peer's answer).
    kDecisionTradeAccepted = 9,
    kDecisionTradeRejected = 10,
    kDecisionTradeCountered = 11, // a changed offer stands (a peer: an offer arrived)
    kDecisionPropertyBought = 12,
    kDecisionPropertyPassed = 13, // goes to auction where auctions are on
    // Auction answers (AIPlayer::MakeAuctionBid, a peer's bid).
    kDecisionAuctionBid = 15,
    kDecisionAuctionLeft = 16,
};

// Game::getAfterMoveAction: what the square the current seat reached asks for.
enum AfterMoveAction : int {
    kAfterMoveNone = 0,
    kAfterMoveUnowned = 1, // may be bought
    kAfterMoveRent = 2,
    kAfterMoveCardDeck1 = 3, // a card of deck 1 was drawn, not applied
    kAfterMoveCardDeck0 = 4,
    kAfterMoveJackpot = 5, // the jackpot was paid
    kAfterMoveGoToJail = 6, // the seat was sent to jail
    kAfterMoveTax = 7, // income tax (speed board: the eco fine) was paid
    kAfterMoveLuxuryTax = 8, // luxury tax (speed board: the speed excess fine) was paid
};
