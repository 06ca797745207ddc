/*
 * Holds two decks of 16 cards each, a draw order of card indices per deck and a draw position, and
 * answers lookups by deck and card index with 0, -1 or null for out-of-range or unallocated input.
 * CreateDeckData, or InitializeRushDecks for the built-in speed decks, must run before orders or
 * cards are stored. ResetOrders puts each order back to 0..15 and ShuffleDeck then permutes the
 * first deck-size entries. Shutdown, also run by the destructor, frees both arrays so
 * CreateDeckData can run again.
 */
#include "rules/CardDeckManager.h"

#include "engine/txutility/TXUtil.h"

#include <algorithm>

CardDeckManager::CardDeckManager() = default;

CardDeckManager::~CardDeckManager()
{
    Shutdown();
}

void CardDeckManager::Shutdown()
{
    for (int d = 0; d < kDeckCount; ++d) {
        delete[] m_pOrder[d];
        delete[] m_pCards[d];
        m_pOrder[d] = nullptr;
        m_pCards[d] = nullptr;
    }
}

void CardDeckManager::CreateDeckData()
{
    Shutdown();
    for (int d = 0; d < kDeckCount; ++d) {
        // The () zero-fills new orders and value-initialises the cards, so an order slot never set
        // reads card 0.
        m_pOrder[d] = new short[kCardCount]();
        m_pCards[d] = new CardData[kCardCount]();
    }
}

void CardDeckManager::CopyCardData(int deck, const CardData* src)
{
    if (!validDeck(deck) || m_pCards[deck] == nullptr || src == nullptr)
        return;
    std::copy(src, src + kCardCount, m_pCards[deck]);
}

void CardDeckManager::InitializeRushDecks()
{
    // Only deck 0 is checked because CreateDeckData creates both decks together.
    if (m_pCards[0] == nullptr)
        CreateDeckData();
    for (int d = 0; d < kDeckCount; ++d)
        CopyCardData(d, mRushCardData[d]);
}

bool CardDeckManager::SetDeckSize(int size)
{
    if (size < 1 || size > kCardCount)
        return false;
    m_iDeckSize = size;
    return true;
}

void CardDeckManager::SetDeckCard(int deck, int pos, short card)
{
    if (validDeck(deck) && validCard(pos) && m_pOrder[deck] != nullptr)
        m_pOrder[deck][pos] = card;
}

short CardDeckManager::GetDeckCard(int deck, int pos) const
{
    if (!validDeck(deck) || !validCard(pos) || m_pOrder[deck] == nullptr)
        return 0;
    return m_pOrder[deck][pos];
}

void CardDeckManager::SetDeckIndex(int deck, short index)
{
    if (validDeck(deck))
        m_sIndex[deck] = index;
}

short CardDeckManager::GetDeckIndex(int deck) const
{
    return validDeck(deck) ? m_sIndex[deck] : 0;
}

void CardDeckManager::SetLastCard(int deck, short card)
{
    if (validDeck(deck))
        m_sLastCard[deck] = card;
}

short CardDeckManager::GetLastCard(int deck) const
{
    return validDeck(deck) ? m_sLastCard[deck] : -1;
}

int CardDeckManager::GetLastCardType(int deck) const
{
    const short card = GetLastCard(deck);
    // -1 when nothing was drawn from the deck or the deck is invalid, otherwise the action type of
    // that card.
    return card < 0 ? -1 : GetCardData(deck, card, 0);
}

void CardDeckManager::SetGetOutJailCardRemoved(int deck, bool removed)
{
    if (validDeck(deck))
        m_bJailCardRemoved[deck] = removed;
}

bool CardDeckManager::GetGetOutJailCardRemoved(int deck) const
{
    return validDeck(deck) && m_bJailCardRemoved[deck];
}

const CardData* CardDeckManager::GetCard(int deck, int card) const
{
    if (!validDeck(deck) || !validCard(card) || m_pCards[deck] == nullptr)
        return nullptr;
    return &m_pCards[deck][card];
}

int CardDeckManager::GetCardData(int deck, int card, int what) const
{
    const CardData* c = GetCard(deck, card);
    if (c == nullptr)
        return 0;
    if (what == 0)
        return c->actionType;
    // Any what other than 0 or 1 reads amount 2.
    return what == 1 ? c->amount1 : c->amount2;
}

void CardDeckManager::SetCardDataAmount(int deck, int card, int value)
{
    // Stores into amount 2, which also holds the run-time total of collect-from-each and pay-each
    // cards.
    if (validDeck(deck) && validCard(card) && m_pCards[deck] != nullptr)
        m_pCards[deck][card].amount2 = value;
}

uint32_t CardDeckManager::GetStringForCard(int deck, int card) const
{
    const CardData* c = GetCard(deck, card);
    return c ? c->textStringId : 0;
}

int CardDeckManager::GetImageForCard(int deck, int card) const
{
    const CardData* c = GetCard(deck, card);
    return c ? c->imageId : 0;
}

void CardDeckManager::SetDeckStringID(int deck, uint32_t id)
{
    if (validDeck(deck))
        m_uDeckStringID[deck] = id;
}

uint32_t CardDeckManager::GetDeckStringID(int deck) const
{
    // In speed mode deck 0 answers a fixed string id whatever SetDeckStringID stored.
    if (deck == 0 && m_bRushMode)
        return 0xf54adfd5u;
    return validDeck(deck) ? m_uDeckStringID[deck] : 0;
}

void CardDeckManager::SetDeckLogStringID(int deck, uint32_t id)
{
    if (validDeck(deck))
        m_uDeckLogStringID[deck] = id;
}

uint32_t CardDeckManager::GetDeckLogStringID(int deck) const
{
    if (deck == 0 && m_bRushMode)
        return 0x25a97613u;
    return validDeck(deck) ? m_uDeckLogStringID[deck] : 0;
}

void CardDeckManager::ResetOrders()
{
    for (int d = 0; d < kDeckCount; ++d) {
        for (int k = 0; k < kCardCount; ++k)
            SetDeckCard(d, k, static_cast<short>(k));
        // The position is reset even when the order storage is missing and SetDeckCard wrote
        // nothing.
        m_sIndex[d] = 0;
    }
}

void CardDeckManager::ShuffleDeck()
{
    // Outside speed mode the deck size starts at 0, so nothing is shuffled until SetDeckSize
    // accepts a size; both decks use the same size.
    const unsigned size = static_cast<unsigned>(m_bRushMode ? m_iCardCount : m_iDeckSize);
    if (size == 0 || m_pOrder[0] == nullptr)
        return;
    for (int d = 0; d < kDeckCount; ++d) {
        m_sIndex[d] = static_cast<short>(tarnex::TXUtil::randomInt(size));
        // Swaps stay within the first size entries, so with a deck size of 10 the cards at
        // positions 10-15 keep their places.
        for (int pass = 0; pass < 5; ++pass) {
            for (unsigned k = 0; k < size; ++k)
                std::swap(m_pOrder[d][k], m_pOrder[d][tarnex::TXUtil::randomInt(size)]);
        }
    }
}
