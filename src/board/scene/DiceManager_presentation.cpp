// How the dice look and answer touches: their places for a computer seat,
// the fade while held, shadows, particle effects and the hit test of a touch.
// The board's loading gives the dice their model and shadow nodes; a die
// without them is simply not drawn.
#include "board/DiceManager.h"

#include "board/IDiceHost.h"
#include "board/scene/Die.h"
#include "engine/txscene/TXGraphObject.h"

#include <algorithm>

using tarnex::TXCamera;
using tarnex::TXGraphObject;
using tarnex::TXVector3;

namespace {

constexpr float kHeldAlpha = 0.75f;
constexpr float kFadeRate = 0.25f; // alpha per second
constexpr float kShadowHeight = 0.35f;

} // namespace

void DiceManager::updateDicePositionForAI()
{
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        m_pDice[i]->setPosition(m_vReady[i]);
        m_pDice[i]->syncGraphicsToPhysics();
    }
}

void DiceManager::setDiceModels(TXGraphObject* d1, TXGraphObject* d2, TXGraphObject* d3)
{
    m_bSoundsEnabled = false;
    m_pDice[0]->setModel(d1);
    m_pDice[1]->setModel(d2);
    m_pDice[2]->setModel(d3);
}

void DiceManager::setDiceShadows(TXGraphObject* d1, TXGraphObject* d2, TXGraphObject* d3)
{
    for (TXGraphObject* shadow : {d1, d2, d3})
        if (shadow != nullptr)
            shadow->setRenderOrder(-1, false); // under the dice, after the table
    m_pDice[0]->setShadow(d1);
    m_pDice[1]->setShadow(d2);
    if (m_pDice[2]->getModel() != nullptr)
        m_pDice[2]->setShadow(d3);
    updateShadows();
}

void DiceManager::getShadowPlacement(const TXVector3& die, TXVector3& shadow, float& scale)
{
    const float h = die.y - 0.5f;
    shadow = {die.x, h < kShadowHeight ? h : kShadowHeight, die.z};
    scale = std::clamp(((60.0f - h) + 0.6f) / 60.0f, 0.2f, 1.0f);
}

void DiceManager::releaseDiceNodes()
{
    for (Die* die : m_pDice) {
        if (die == nullptr)
            continue;
        die->playParticleEffect(false);
        die->setModel(nullptr);
        die->setShadow(nullptr);
    }
}

void DiceManager::updateShadows()
{
    for (int i = 0; i < m_iDiceOnBoard; ++i) {
        const TXGraphObject* model = m_pDice[i]->getModel();
        TXGraphObject* shadow = m_pDice[i]->getShadow();
        if (model == nullptr || shadow == nullptr)
            continue;
        TXVector3 at;
        float scale = 1.0f;
        getShadowPlacement(model->getLocalPosition(), at, scale);
        shadow->setLocalPosition(at);
        shadow->setLocalScale(scale, scale, scale);
    }
}

void DiceManager::getDiePos(TXVector3& d1, TXVector3& d2, TXVector3& d3) const
{
    TXVector3* out[3] = {&d1, &d2, &d3};
    for (int i = 0; i < 3; ++i)
        if (m_pDice[i] != nullptr && m_pDice[i]->getModel() != nullptr)
            *out[i] = m_pDice[i]->getModel()->getLocalPosition();
}

void DiceManager::updateDiceAlpha(float dt)
{
    if (m_StateMachine.getState() == kStateRolling) {
        if (m_fAlpha <= kHeldAlpha)
            return;
        m_fAlpha = std::max(kHeldAlpha, m_fAlpha - kFadeRate * dt);
    } else {
        if (m_fAlpha >= 1.0f)
            return;
        m_fAlpha = std::min(1.0f, m_fAlpha + kFadeRate * dt);
    }
    for (int i = 0; i < m_iDiceOnBoard; ++i)
        m_pDice[i]->setAlpha(m_fAlpha);
}

void DiceManager::playParticleEffect(bool on)
{
    for (int i = 0; i < 3; ++i)
        if (isInPlay(i))
            m_pDice[i]->playParticleEffect(on);
}

bool DiceManager::isOverDiceArea(const TXVector3& p) const
{
    const TXVector3 d = p - m_vGroupCentre;
    return d.x * d.x + d.z * d.z <= 28.965923f && d.z > -3.588f && d.z < 3.588f;
}

bool DiceManager::touchActivatesDice(int x, int y, TXCamera& camera)
{
    return activatesDice(x, y, &camera);
}

bool DiceManager::touchActivatesDice(int x, int y)
{
    return activatesDice(x, y, nullptr);
}

// The plane of the hit test lies at the height of die 1's model; touches
// before the board gave the dice their models hit nothing.
bool DiceManager::activatesDice(int x, int y, TXCamera* camera)
{
    const TXGraphObject* model = m_pDice[0] != nullptr ? m_pDice[0]->getModel() : nullptr;
    if (model == nullptr)
        return false;
    const tarnex::TXPlane plane {{0.0f, 1.0f, 0.0f}, -model->getLocalPosition().y};
    TXVector3 p;
    return pickOnPlane(x, y, camera, plane, p) && isOverDiceArea(p);
}
