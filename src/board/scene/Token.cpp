#include "board/scene/Token.h"

#include "engine/txscene/TXGraphObject.h"

tarnex::TXVector3 Token::getPosition() const
{
    return m_pNode != nullptr ? m_pNode->getWorldPosition() : tarnex::TXVector3 {};
}

void Token::setHiliColor(const float colour[4])
{
    for (int i = 0; i < 4; ++i)
        m_afHiliColor[i] = colour[i];
}

void Token::update(float) { }

void Token::setHighlighted(bool) { }

int Token::getState() const
{
    return 0;
}

int Token::getAnimation() const
{
    return 0;
}

bool Token::isAnimationCompleted() const
{
    return true;
}
