#pragma once

// CardData::actionType. Amounts a and b are the card's amount 1 and 2.
enum CardAction : int {
    kCardCollect = 1, // the bank pays a
    kCardCollectFromEach = 2, // every other solvent seat pays a
    kCardPay = 3, // pay a to the bank
    kCardRepairs = 4, // a per house, b per hotel
    kCardPayEach = 5, // pay a to every other seat in play
    kCardAdvanceTo = 6, // to square a
    kCardNextStation = 7,
    kCardNextUtility = 8,
    kCardGoBack = 9, // a squares
    kCardGoToJail = 10,
    kCardJailFree = 11,
    kCardNothing = 12,
    kCardFreeUpgrade = 13, // speed cards from here on
    kCardDemote = 14,
    kCardFreeHotel = 15,
    kCardLoseProperty = 16,
    kCardNextUnowned = 17,
    kCardPayPerSeat = 18, // a per seat in play, 2a per seat of level 1
};
