#pragma once
// Receivers of animation samples. An animator answers to one animation
// link id, takes weighted translation, rotation and scale samples per layer,
// blends them and writes the result to its target once per update.

#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"
#include "engine/txscene/TXBounds.h"

#include <cstdint>

namespace tarnex {

class TXGraphObject;

class TXAnimator {
public:
    enum Flags : uint8_t { kTakesTranslation = 1, kTakesRotation = 2, kTakesScale = 4 };
    enum BlendType : int { kWeighted = 0, kAdditive = 1 };

    TXAnimator() = default;
    virtual ~TXAnimator() = default;
    TXAnimator(const TXAnimator&) = delete;
    TXAnimator& operator=(const TXAnimator&) = delete;

    virtual void preBlend(int layer) = 0;
    virtual void postBlend(int layer, BlendType type, float weight) = 0;
    virtual void finalize() { }
    virtual void blendTranslation(const TXVector3& v, float weight) = 0;
    virtual void blendRotation(const TXVector4& q, float weight) = 0;
    virtual void blendScale(const TXVector3& v, float weight) = 0;
    virtual void addTranslation(const TXVector3& v, float weight) = 0;
    virtual void addRotation(const TXVector4& q, float weight) = 0;
    virtual void addScale(const TXVector3& v, float weight) = 0;

    uint32_t getNodeId() const { return m_uNodeId; }
    uint8_t getFlags() const { return m_uFlags; }

protected:
    uint32_t m_uNodeId = 0;
    uint8_t m_uFlags = kTakesTranslation | kTakesRotation | kTakesScale;
};

// Blends samples over a base pose; layer 0 starts from the base values.
class TXAnimatedTransform : public TXAnimator {
public:
    void preBlend(int layer) override;
    void postBlend(int layer, BlendType type, float weight) override;
    void blendTranslation(const TXVector3& v, float weight) override;
    void blendRotation(const TXVector4& q, float weight) override;
    void blendScale(const TXVector3& v, float weight) override;
    void addTranslation(const TXVector3& v, float weight) override;
    void addRotation(const TXVector4& q, float weight) override;
    void addScale(const TXVector3& v, float weight) override;

    void setBase(const TXVector3& translation, const TXVector4& rotation, const TXVector3& scale)
    {
        m_baseTranslation = translation;
        m_baseRotation = rotation;
        m_baseScale = scale;
    }
    const TXVector3& getResultTranslation() const { return m_resultTranslation; }
    const TXVector4& getResultRotation() const { return m_resultRotation; }
    const TXVector3& getResultScale() const { return m_resultScale; }

protected:
    TXBlendedVector3 m_translationSum;
    TXVector3 m_baseTranslation;
    TXVector3 m_resultTranslation;
    TXBlendedQuaternion m_rotationSum;
    TXVector4 m_baseRotation {0, 0, 0, 1};
    TXVector4 m_resultRotation {0, 0, 0, 1};
    TXBlendedVector3 m_scaleSum;
    TXVector3 m_baseScale {1, 1, 1};
    TXVector3 m_resultScale {1, 1, 1};
};

// Writes the blended transform into a scene node (not owned).
class TXAnimatedSceneNode : public TXAnimatedTransform {
public:
    // The node's current local transform becomes the base pose.
    TXAnimatedSceneNode(TXGraphObject* node, uint32_t id);
    void finalize() override;
    TXGraphObject* getNode() const { return m_pNode; }

private:
    TXGraphObject* m_pNode;
};

} // namespace tarnex
