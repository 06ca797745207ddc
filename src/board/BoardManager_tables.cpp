// The board's fixed tables: seat colours, token headings, card places and
// corner-tile centres.
#include "board/BoardManager.h"

using tarnex::TXVector3;
using tarnex::TXVector4;

const float BoardManager::m_aTokenHiliColors[4][4] = {
    {223 / 255.0f, 40 / 255.0f, 4 / 255.0f, 1.0f},
    {1.0f, 218 / 255.0f, 8 / 255.0f, 1.0f},
    {69 / 255.0f, 177 / 255.0f, 51 / 255.0f, 1.0f},
    {3 / 255.0f, 187 / 255.0f, 1.0f, 1.0f},
};

const float BoardManager::mRushTokenColourData[2][4] = {
    {250 / 255.0f, 120 / 255.0f, 0.0f, 1.0f},
    {0.75f, 0.75f, 0.75f, 1.0f},
};

// The component is the float nearest 0.707, as the headings were authored.
const TXVector4 BoardManager::m_vFaceN {0, 1, 0, 0};
const TXVector4 BoardManager::m_vFaceE {0, 0.707f, 0, 0.707f};
const TXVector4 BoardManager::m_vFaceS {0, 0, 0, 1};
const TXVector4 BoardManager::m_vFaceW {0, 0.707f, 0, -0.707f};

const TXVector3 BoardManager::m_vCardLocationBank {-40, 0, 50};

// Squares without a card hold (0, 0, 0); y stacks a pile.
const TXVector3 BoardManager::m_avCardLocations[kCardNodeCount] = {
    {0, 0, 0}, // 0
    {-12.52f, 0.1f, 31.78f},
    {0, 0, 0},
    {-12.52f, 0.2f, 33.69f},
    {0, 0, 0},
    {21.38f, 0.1f, 44.61f}, // 5
    {-4.2f, 0.1f, 31.78f},
    {0, 0, 0},
    {-4.2f, 0.2f, 33.69f},
    {-4.2f, 0.3f, 35.56f},
    {0, 0, 0}, // 10
    {4.22f, 0.1f, 31.76f},
    {12.59f, 0.1f, 44.63f},
    {4.22f, 0.2f, 33.69f},
    {4.21f, 0.3f, 35.56f},
    {21.38f, 0.2f, 46.85f}, // 15
    {12.61f, 0.1f, 31.78f},
    {0, 0, 0},
    // 18 and 19 follow the pile's pattern (their authored z broke it).
    {12.61f, 0.2f, 33.69f},
    {12.61f, 0.3f, 35.56f},
    {0, 0, 0}, // 20
    {21.3f, 0.1f, 31.78f},
    {0, 0, 0},
    {21.3f, 0.2f, 33.69f},
    {21.3f, 0.3f, 35.56f},
    {21.38f, 0.3f, 49.17f}, // 25
    {-12.65f, 0.1f, 44.63f},
    {-12.65f, 0.2f, 46.54f},
    {12.59f, 0.2f, 46.54f},
    {-12.65f, 0.3f, 48.41f},
    {0, 0, 0}, // 30
    {-4.08f, 0.1f, 44.63f},
    {-4.08f, 0.2f, 46.54f},
    {0, 0, 0},
    {-4.08f, 0.3f, 48.3f},
    {21.38f, 0.4f, 51.54f}, // 35
    {0, 0, 0},
    {4.22f, 0.1f, 44.63f},
    {0, 0, 0},
    {4.22f, 0.2f, 46.54f},
    {-20.96f, 0.1f, 47.871f}, // first get-out-of-jail card
    {-20.96f, 0.2f, 53.183f},
};

const float BoardManager::m_aiCornerTileCenterCoords[4][2]
    = {{21.61f, 21.6f}, {-21.61f, 21.6f}, {-21.61f, -21.6f}, {21.61f, -21.6f}};
const float BoardManager::m_aiCornerTileCenterCoordsRush[4][2] = {{17.658649f, 17.658649f},
    {-17.658649f, 17.658649f}, {-17.658649f, -17.658649f}, {17.658649f, -17.658649f}};
