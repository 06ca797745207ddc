// The dice's values, the speed die and the dice-area layout: fields only, no
// world, so the rules can link them.
#include "board/DiceManager.h"

#include "board/IDiceHost.h"

using tarnex::TXMatrix44;
using tarnex::TXVector3;

namespace {

// Die 3's offset from its base position while it waits out of play; game type 4 uses the farther
// spot below.
const TXVector3 kThirdDieParking(12.1f, 0.0f, 12.1f);
const TXVector3 kThirdDieParkingSpeedDie(15.1f, 0.0f, 15.1f); // game type 4
// Per orientation index 0-3, in the same order as kAreaAxes: a 2.245 shift along one table axis.
const TXVector3 kTouchOffset[4]
    = {{2.245f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.245f}, {-2.245f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.245f}};
// Images of the dice area's x and z axes for orientations 1, 2, 4 and 8.
const TXVector3 kAreaAxes[4][2] = {{{0, 0, 1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, 1}},
    {{0, 0, -1}, {1, 0, 0}}, {{-1, 0, 0}, {0, 0, -1}}};

// Maps orientations 1, 2, 4 and 8 to rows 0-3 of kAreaAxes and kTouchOffset; any other value gives
// -1, so setDiceOrientation keeps the current matrix and offset.
int orientationIndex(int orientation)
{
    switch (orientation) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

} // namespace

const tarnex::TXPlane DiceManager::kRollPlane {{0.0f, 1.0f, 0.0f}, -6.0f};

// Indexed by face minus 1: faces 1, 2 and 5 add 3, 2 and 1 squares with no event; faces 3 and 4
// add nothing and raise kRushBus; face 6 adds nothing and raises kRushMascot.
const DiceManager::RushFace DiceManager::m_isRushDieNumberRoll[6] = {
    {3, kRushNone}, {2, kRushNone}, {0, kRushBus}, {0, kRushBus}, {1, kRushNone}, {0, kRushMascot}};

DiceManager::DiceManager()
    : m_StateMachine(*this)
{
    // Dice 1 and 2 start at the in-air height and die 3 on the table; die 3's ready place is then
    // parked off play.
    m_vBase[0] = {3.97f, kHeightInAir, 0.0f};
    m_vBase[1] = {-3.97f, kHeightInAir, 0.0f};
    m_vBase[2] = {-0.794f, kHeightOnTable, 0.0f};
    for (int i = 0; i < 3; ++i)
        m_vHandOffset[i] = m_vReady[i] = m_vBase[i];
    m_vReady[2] += kThirdDieParking;
}

DiceManager::~DiceManager()
{
    // Only set once init has built the world, so a manager that was never initialised releases
    // nothing.
    if (m_pfnRelease != nullptr)
        m_pfnRelease(*this);
}

void DiceManager::getRollResults(int& d1, int& d2, int& d3) const
{
    d1 = m_sResults[0];
    d2 = m_sResults[1];
    d3 = m_sResults[2];
}

void DiceManager::setRollResults(int d1, int d2, int d3)
{
    m_sResults[0] = short(d1);
    m_sResults[1] = short(d2);
    m_sResults[2] = short(d3);
}

int DiceManager::rulesGameType() const
{
    return m_pHost != nullptr ? m_pHost->getGameType() : 0;
}

bool DiceManager::currentSeatThrowsRushDie() const
{
    return m_pHost == nullptr || m_pHost->currentSeatThrowsRushDie();
}

float DiceManager::wallHalfSize() const
{
    // Game type 3 (the speed board) closes the walls in to a smaller half size.
    return rulesGameType() == 3 ? kRushWallHalfSize : kWallHalfSize;
}

TXVector3 DiceManager::thirdDieParking() const
{
    return rulesGameType() == 4 ? kThirdDieParkingSpeedDie : kThirdDieParking;
}

void DiceManager::setRushDieEnabled(bool enabled)
{
    m_bRushDieEnabled = enabled;
    // Enabling brings die 3's ready place back onto its base; disabling leaves it where it is, and
    // it is parked again at the next setDiceInAir.
    if (enabled)
        m_vReady[2] = m_vBase[2];
}

signed char DiceManager::getRushDieNumberRollResult(short d1, short d2, short d3)
{
    // Cleared first, so every early return leaves no pending event.
    m_iRushEvent = kRushNone;
    if (!m_bRushDieEnabled || !currentSeatThrowsRushDie() || d3 < 1 || d3 > 6)
        return 0;
    const RushFace& face = m_isRushDieNumberRoll[d3 - 1];
    m_iRushEvent = face.event;
    const bool numberFace = d3 == 1 || d3 == 2 || d3 == 5;
    // Example: d3 = 5 gives face {1, kRushNone}; with d1 = d2 = 1 the event becomes kRushTriple
    // and 1 is still returned. d3 = 3 returns 0 with kRushBus.
    if (numberFace && d1 == face.number && d2 == face.number)
        m_iRushEvent = kRushTriple;
    return face.number;
}

bool DiceManager::isRushNumberRollEvent() const
{
    return m_bRushDieEnabled && currentSeatThrowsRushDie() && m_iRushEvent == kRushNone;
}

void DiceManager::setEnableThirdDie(bool enable)
{
    m_iDiceOnBoard = enable ? 3 : 2;
    const int type = rulesGameType();
    // Only the two speed game types re-park die 3, and they do so whether the third die was
    // enabled or disabled.
    if (type == 3 || type == 4)
        m_vReady[2] = m_vBase[2] + thirdDieParking();
}

void DiceManager::setDiceInAir(bool inAir)
{
    m_bDiceInAir = inAir;
    const float h = inAir ? kHeightInAir : kHeightOnTable;
    const bool rushDie = m_bRushDieEnabled && currentSeatThrowsRushDie();
    m_vBase[0] = {3.97f, h, 0.0f};
    m_vBase[1] = {-3.97f, h, 0.0f};
    // Die 3 is lifted only when the current seat throws the speed die; otherwise it stays at table
    // height.
    m_vBase[2] = {-0.794f, rushDie ? h : kHeightOnTable, 0.0f};
    for (int i = 0; i < 3; ++i)
        m_vHandOffset[i] = m_vReady[i] = m_vBase[i];
    if (!m_bRushDieEnabled)
        m_vReady[2] += thirdDieParking();
}

void DiceManager::setDiceOrientation(int orientation)
{
    const bool tableTop = m_pHost != nullptr && m_pHost->isTableTop();
    // Outside table-top games orientation 1 changes nothing at all, not even the dice's places.
    if (orientation == 1 && !tableTop)
        return;
    const int k = orientationIndex(orientation);
    if (k >= 0) {
        TXMatrix44 m;
        const TXVector3& x = kAreaAxes[k][0];
        const TXVector3& z = kAreaAxes[k][1];
        // Entries 0-2 take the image of the area's x axis and entries 8-10 that of its z axis;
        // every other entry keeps the default-constructed value. Example: orientation 2 gives
        // index 1, so x maps to (1,0,0) and z to (0,0,1).
        m.m[0] = x.x, m.m[1] = x.y, m.m[2] = x.z;
        m.m[8] = z.x, m.m[9] = z.y, m.m[10] = z.z;
        m_DiceAreaMatrix = m;
        m_vTouchOffset = kTouchOffset[k];
    }
    // Only the dice on the board are re-laid; die 3's ready place gets the parking offset before
    // the turn, while its hand offset uses the bare base.
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        const TXVector3 p = i == 2 ? m_vBase[i] + thirdDieParking() : m_vBase[i];
        m_vReady[i] = m_DiceAreaMatrix.transformPoint(p);
        m_vHandOffset[i] = m_DiceAreaMatrix.transformPoint(m_vBase[i]);
    }
    m_vGroupCentre = m_DiceAreaMatrix.getTranslation();
}
