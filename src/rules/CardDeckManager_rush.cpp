/*
 * Defines the built-in speed-game decks that InitializeRushDecks copies into the live decks. Each
 * entry gives a text string id, an image id, a CardAction code and amount 1, with amount 2 and the
 * unused bytes left zero by card().
 */
#include "rules/CardDeckManager.h"

namespace {
// For example card(id, 8, 1, 50) is a collect card the bank pays 50 on, and card(id, 0, 4, 150)
// charges 150 per house and nothing per hotel.
constexpr CardData card(uint32_t text, int16_t image, uint16_t type, int32_t amount)
{
    CardData c;
    c.textStringId = text;
    c.imageId = image;
    c.actionType = type;
    c.amount1 = amount;
    return c;
}
} // namespace

// The built-in decks of the speed game.
const CardData CardDeckManager::mRushCardData[kDeckCount][kCardCount] = {
    {card(0x8dc72702, 8, 14, 0), card(0xfac01794, 8, 1, 50), card(0x63c9462e, 8, 15, 0),
        card(0x14ce76b8, 8, 12, 0), card(0x8aaae31b, 8, 14, 0), card(0xfdadd38d, 8, 1, 100),
        card(0x64a48237, 8, 1, 20), card(0x13a3b2a1, 8, 1, 100), card(0x831caf30, 8, 2, 50),
        card(0xf41b9fa6, 7, 3, 50), card(0xd141a7e6, 7, 3, 50), card(0xa6469770, 8, 16, 0),
        card(0x3f4fc6ca, 0, 4, 150), card(0x4848f65c, 8, 13, 200), card(0xc2666b68, 1, 10, 0),
        card(0xb5615bfe, 2, 11, 0)},
    {card(0x4b5f1971, 8, 1, 50), card(0x3c5829e7, 8, 15, 0), card(0xa551785d, 7, 3, 100),
        card(0xd25648cb, 0, 4, 150), card(0x4c32dd68, 7, 18, 50), card(0x3b35edfe, 8, 13, 200),
        card(0xa23cbc44, 6, 17, 0), card(0xd53b8cd2, 6, 17, 0), card(0x45849143, 6, 17, 0),
        card(0x3283a1d5, 6, 17, 0), card(0xc50baf71, 6, 7, 0), card(0x6f8c2fc8, 8, 12, 0),
        card(0xf6857e72, 8, 12, 0), card(0x81824ee4, 8, 16, 0), card(0xc2666b68, 1, 10, 0),
        card(0xb5615bfe, 2, 11, 0)},
};
