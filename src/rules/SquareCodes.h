#pragma once

// Values of the per-square tables of Game besides seats and counts.

// Game::m_sOwner: a seat 0-3 or one of these.
constexpr short kOwnerNone = -1; // unowned, for sale
constexpr short kOwnerAwaitingAuction
    = -2; // passed by the lander (or left by a bankrupt), to be auctioned
constexpr short kOwnerNotProperty = -3; // corner, tax, card and jail squares

// Game::m_sHouses: -1 mortgaged, 0 unimproved, 1 to the hotel level houses,
// hotel level + 1 a hotel.
constexpr short kLevelMortgaged = -1;
constexpr short kLevelUnimproved = 0;
// Houses a square holds before its hotel, unless house rules change it.
constexpr short kDefaultHotelLevel = 4;

// PropertyData::groupId.
enum GroupId : int {
    kGroupFirstColour = 1,
    kGroupLastColour = 8,
    kGroupStations = 9,
    kGroupUtilities = 10,
    kGroupCardDeck0 = -2, // a square that draws from deck 0
    kGroupCardDeck1 = -3, // a square that draws from deck 1
    // The two get-out-of-jail cards in trade lists (squares -1 and -2 there).
    kGroupJailCards = -32,
};

constexpr bool isColourGroup(int group)
{
    return group >= kGroupFirstColour && group <= kGroupLastColour;
}

// The start square, on either board.
constexpr short kStartSquare = 0;
// A square search that found none.
constexpr short kNoSquare = -1;
