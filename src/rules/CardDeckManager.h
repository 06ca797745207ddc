#pragma once

#include "rules/CardData.h"

#include <cstdint>

// The two card decks: their cards, draw orders and what was drawn last.
// Storage is always 16 cards per deck; a draw cycle covers the deck size.
class CardDeckManager {
public:
    static const int kDeckCount = 2;
    static const int kCardCount = 16;
    static const CardData mRushCardData[kDeckCount][kCardCount];

    CardDeckManager();
    ~CardDeckManager();
    CardDeckManager(const CardDeckManager&) = delete;
    CardDeckManager& operator=(const CardDeckManager&) = delete;

    void Shutdown();
    void CreateDeckData();
    void CopyCardData(int deck, const CardData* src);
    void InitializeRushDecks();
    void SetRushMode(bool on) { m_bRushMode = on; }
    bool GetRushMode() const { return m_bRushMode; }

    // Deck sizes outside 1-16 are refused (returns false, size unchanged).
    bool SetDeckSize(int size);
    int GetDeckSize() const { return m_iDeckSize; }
    int GetDavivovDeckSize() const { return m_iCardCount; }
    int GetRushDeckSize() const { return m_iCardCount; }

    void SetDeckCard(int deck, int pos, short card);
    short GetDeckCard(int deck, int pos) const;
    void SetDeckIndex(int deck, short index);
    short GetDeckIndex(int deck) const;
    void SetLastDeck(short deck) { m_sLastDeck = deck; }
    short GetLastDeck() const { return m_sLastDeck; }
    void SetLastCard(int deck, short card);
    short GetLastCard(int deck) const;
    int GetLastCardType(int deck) const;
    void SetGetOutJailCardRemoved(int deck, bool removed);
    bool GetGetOutJailCardRemoved(int deck) const;

    // what: 0 action type, 1 amount 1, 2 amount 2. 0 for a bad deck or card.
    int GetCardData(int deck, int card, int what) const;
    void SetCardDataAmount(int deck, int card, int value);
    uint32_t GetStringForCard(int deck, int card) const;
    int GetImageForCard(int deck, int card) const;
    const CardData* GetCard(int deck, int card) const;

    void SetDeckStringID(int deck, uint32_t id);
    uint32_t GetDeckStringID(int deck) const;
    void SetDeckLogStringID(int deck, uint32_t id);
    uint32_t GetDeckLogStringID(int deck) const;

    // Resets both draw orders to 0..15 and both draw positions to 0.
    void ResetOrders();
    // Random draw position, then five passes of random swaps, per deck.
    void ShuffleDeck();

private:
    static bool validDeck(int deck) { return deck >= 0 && deck < kDeckCount; }
    static bool validCard(int card) { return card >= 0 && card < kCardCount; }

    short m_sLastDeck = -1;
    short m_sLastCard[kDeckCount] = {-1, -1};
    bool m_bJailCardRemoved[kDeckCount] = {};
    short* m_pOrder[kDeckCount] = {};
    short m_sIndex[kDeckCount] = {};
    int m_iCardCount = kCardCount;
    int m_iDeckSize = 0;
    CardData* m_pCards[kDeckCount] = {};
    uint32_t m_uDeckStringID[kDeckCount] = {};
    uint32_t m_uDeckLogStringID[kDeckCount] = {};
    bool m_bRushMode = false;
};
