#pragma once
// A seat's token on the board. Until the token models and their moves are
// built this keeps only the token's node and its highlight colour; the
// board's cameras follow the node's world position.

#include "engine/txmath/TXVector3.h"

namespace tarnex {
class TXGraphObject;
}

class Token {
public:
    Token() = default;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // The node that carries the token (not owned); null: the origin.
    void setNode(tarnex::TXGraphObject* node) { m_pNode = node; }
    tarnex::TXGraphObject* getNode() const { return m_pNode; }
    tarnex::TXVector3 getPosition() const;
    void setHiliColor(const float colour[4]);
    const float* getHiliColor() const { return m_afHiliColor; }

    // The token's frame step (animation, effects, highlight).
    void update(float dt);
    // The current seat's token is highlighted.
    void setHighlighted(bool on);
    int getState() const;
    int getAnimation() const;
    // The last animation played to its end.
    bool isAnimationCompleted() const;

private:
    tarnex::TXGraphObject* m_pNode = nullptr;
    float m_afHiliColor[4] = {1, 1, 1, 1};
};
