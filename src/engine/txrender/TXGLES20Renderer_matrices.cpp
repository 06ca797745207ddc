// Matrix stacks: the top of the current stack goes to the virtual state
// after every change; operations that would not change it are dropped.
#include "engine/txrender/TXGLES20Renderer.h"

#include <algorithm>

namespace tarnex {

namespace {
// pi / 180, used to turn the degrees that rotate takes into radians.
constexpr float kDegreesToRadians = 0.0174532924f;
// The tolerance within which multMatrix treats its argument as the identity and does nothing.
constexpr float kIdentityEpsilon = 1e-4f;
} // namespace

void TXGLES20Renderer::setMatrixToState(MatrixMode mode, const TXMatrix44& m)
{
    switch (mode) {
    case kModel:
        m_virtual.setModelMatrix(m);
        break;
    case kView:
        m_virtual.setViewMatrix(m);
        break;
    case kProjection:
        m_virtual.setProjectionMatrix(m);
        break;
    default:
        m_virtual.setTextureMatrix(static_cast<unsigned>(mode - kTexture), m);
        break;
    }
}

// Modes other than kTexture and the model-to-projection range are ignored, and the current stack
// stays selected.
void TXGLES20Renderer::setMatrixMode(MatrixMode mode)
{
    // A texture stack is the one of the unit active now, kept when the
    // active unit changes later.
    if (mode == kTexture)
        m_iMatrixMode = kTexture + static_cast<int>(m_virtual.getActiveTextureUnit());
    else if (mode >= kModel && mode <= kProjection)
        m_iMatrixMode = mode;
}

void TXGLES20Renderer::pushMatrix()
{
    // The top is not sent to the state here, since the copy leaves its value unchanged. At depth
    // 31 the push is dropped.
    int32_t& depth = m_aiDepths[m_iMatrixMode];
    if (depth + 1 >= kStackDepth)
        return; // a full stack keeps its top; the caller's pop then pops that
    m_aStacks[m_iMatrixMode][depth + 1] = m_aStacks[m_iMatrixMode][depth];
    ++depth;
}

void TXGLES20Renderer::popMatrix()
{
    // At depth 0 the depth stays at 0. The top is still written to the virtual state, which
    // restores it if it had been changed there directly.
    int32_t& depth = m_aiDepths[m_iMatrixMode];
    if (depth > 0)
        --depth;
    topChanged();
}

void TXGLES20Renderer::loadIdentity()
{
    top().setIdentity();
    topChanged();
}

void TXGLES20Renderer::loadMatrix(const TXMatrix44& m)
{
    top() = m;
    topChanged();
}

void TXGLES20Renderer::multMatrix(const TXMatrix44& m)
{
    // An argument within 1e-4 of the identity leaves both the stack and the state untouched.
    if (m.nearlyEquals(TXMatrix44::identity(), kIdentityEpsilon))
        return;
    // The old top is copied because setMultiply writes into the same matrix it reads from.
    const TXMatrix44 old = top();
    top().setMultiply(old, m);
    topChanged();
}

void TXGLES20Renderer::rotate(float angle, float x, float y, float z)
{
    rotate(angle, TXVector3 {x, y, z});
}

void TXGLES20Renderer::rotate(float angle, const TXVector3& axis)
{
    // Only an angle of exactly 0 is skipped. The axis is not checked.
    if (angle == 0.0f)
        return;
    TXMatrix44 r;
    r.setRotate(angle * kDegreesToRadians, axis);
    const TXMatrix44 old = top();
    top().setMultiply(old, r);
    topChanged();
}

void TXGLES20Renderer::translate(float x, float y, float z)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return;
    float* m = top().m;
    // This is top multiplied by a translation, computed in place on the column-major elements 12
    // to 14. For example, from the identity, translate(1, 2, 3) sets them to 1, 2 and 3.
    m[12] += x * m[0] + y * m[4] + z * m[8];
    m[13] += x * m[1] + y * m[5] + z * m[9];
    m[14] += x * m[2] + y * m[6] + z * m[10];
    topChanged();
}

void TXGLES20Renderer::translate(const TXVector3& v)
{
    translate(v.x, v.y, v.z);
}

void TXGLES20Renderer::scale(float x, float y, float z)
{
    // Only an exact unit scale is skipped.
    if (x == 1.0f && y == 1.0f && z == 1.0f)
        return;
    TXMatrix44 s;
    s.setScale({x, y, z});
    const TXMatrix44 old = top();
    top().setMultiply(old, s);
    topChanged();
}

void TXGLES20Renderer::scale(const TXVector3& v)
{
    scale(v.x, v.y, v.z);
}

const TXMatrix44& TXGLES20Renderer::getMatrix(MatrixMode mode)
{
    // Reads the virtual state, not the stacks. Any mode other than model, view or projection
    // returns the texture matrix of the unit active now.
    switch (mode) {
    case kModel:
        return m_virtual.getModelMatrix();
    case kView:
        return m_virtual.getViewMatrix();
    case kProjection:
        return m_virtual.getProjectionMatrix();
    default:
        return m_virtual.getTextureMatrix(m_virtual.getActiveTextureUnit());
    }
}

} // namespace tarnex
