/*
 * Blends animation samples over a base transform and, for scene nodes, writes the result back. For
 * each layer, preBlend clears the three sums, the blend and add calls fill them, and postBlend
 * folds them into the running result by the layer's weight. Layer 0 first resets the result to the
 * base pose, so later layers stack on earlier ones. finalize then copies the result into the
 * node's local position, rotation and scale.
 */
#include "engine/txanim/TXAnimator.h"

#include "engine/txscene/TXGraphObject.h"

namespace tarnex {

namespace {
TXVector3 vectorOf(const TXBlendedVector3& b)
{
    return {b.x, b.y, b.z};
}

// Adds w times v to the sum. Blend calls also add w to the weight, which normalize can later
// divide by; add calls leave the weight alone.
void accumulate(TXBlendedVector3& sum, const TXVector3& v, float w, bool withWeight)
{
    sum.x += w * v.x;
    sum.y += w * v.y;
    sum.z += w * v.z;
    if (withWeight)
        sum.weight += w;
}

// The weighted result: the sum itself at full weight, else a mix.
void mixInto(TXVector3& result, TXBlendedVector3& sum, float w)
{
    // When the sum cannot be normalized, the result keeps its value. Example: with result (4,0,0),
    // normalized sum (8,0,0) and w 0.25, x becomes 4*0.75 + 8*0.25 = 5.
    if (!sum.normalize())
        return;
    result = w == 1.0f ? vectorOf(sum) : result * (1.0f - w) + vectorOf(sum) * w;
}
} // namespace

void TXAnimatedTransform::preBlend(int layer)
{
    m_translationSum = TXBlendedVector3 {};
    m_scaleSum = TXBlendedVector3 {};
    m_rotationSum = TXBlendedQuaternion {};
    if (layer == 0) {
        m_resultTranslation = m_baseTranslation;
        m_resultRotation = m_baseRotation;
        m_resultScale = m_baseScale;
    }
}

void TXAnimatedTransform::postBlend(int, BlendType type, float w)
{
    // Additive layers use the raw sums, scale them by w and add them on. Rotation is composed onto
    // the result, and for w below 1 it is slerped from the old result toward that product.
    if (type == kAdditive) {
        m_resultTranslation += vectorOf(m_translationSum) * w;
        if (!(m_rotationSum.quaternion == TXVector4::identityQuaternion())) {
            TXVector4 t;
            t.quaternionMultiply(m_resultRotation, m_rotationSum.quaternion);
            if (w < 1.0f) {
                TXVector4 s;
                s.quaternionSlerp(m_resultRotation, t, w);
                t = s;
            }
            m_resultRotation = t;
        }
        m_resultScale += vectorOf(m_scaleSum) * w;
        return;
    }
    mixInto(m_resultTranslation, m_translationSum, w);
    // Rotation changes only when some blendRotation weight arrived; otherwise the earlier result
    // stays.
    if (type == kWeighted && m_rotationSum.weight > 0.0f) {
        if (w >= 1.0f) {
            m_resultRotation = m_rotationSum.quaternion;
        } else {
            TXVector4 s;
            s.quaternionSlerp(m_resultRotation, m_rotationSum.quaternion, w);
            m_resultRotation = s;
        }
    }
    mixInto(m_resultScale, m_scaleSum, w);
}

void TXAnimatedTransform::blendTranslation(const TXVector3& v, float w)
{
    accumulate(m_translationSum, v, w, true);
}

void TXAnimatedTransform::blendRotation(const TXVector4& q, float w)
{
    m_rotationSum.blend(q, w);
}

void TXAnimatedTransform::blendScale(const TXVector3& v, float w)
{
    accumulate(m_scaleSum, v, w, true);
}

void TXAnimatedTransform::addTranslation(const TXVector3& v, float w)
{
    accumulate(m_translationSum, v, w, false);
}

void TXAnimatedTransform::addScale(const TXVector3& v, float w)
{
    accumulate(m_scaleSum, v, w, false);
}

void TXAnimatedTransform::addRotation(const TXVector4& q, float w)
{
    TXVector4 t;
    t.quaternionMultiply(m_rotationSum.quaternion, q);
    // At full weight the composed rotation replaces the sum; otherwise the sum moves toward it by
    // slerp with factor w.
    if (w == 1.0f) {
        t.quaternionNormalize();
        m_rotationSum.quaternion = t;
        return;
    }
    m_rotationSum.quaternion.quaternionNormalize();
    TXVector4 s;
    s.quaternionSlerp(m_rotationSum.quaternion, t, w);
    m_rotationSum.quaternion = s;
}

TXAnimatedSceneNode::TXAnimatedSceneNode(TXGraphObject* node, uint32_t id)
    : m_pNode(node)
{
    m_uNodeId = id;
    m_uFlags = kTakesTranslation | kTakesRotation | kTakesScale;
    // With no node, base and result keep their identity defaults.
    if (node == nullptr)
        return;
    TXVector4 rotation;
    node->getLocalRotation(rotation);
    setBase(node->getLocalPosition(), rotation, node->getLocalScale());
    m_resultTranslation = m_baseTranslation;
    m_resultRotation = m_baseRotation;
    m_resultScale = m_baseScale;
}

void TXAnimatedSceneNode::finalize()
{
    if (m_pNode == nullptr)
        return;
    m_pNode->setLocalPosition(m_resultTranslation);
    m_pNode->setLocalRotation(m_resultRotation);
    m_pNode->setLocalScale(m_resultScale);
}

} // namespace tarnex
