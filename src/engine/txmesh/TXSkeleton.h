#pragma once
// The joints of a model file's node list, animated like scene nodes and
// combined into joint matrices for skinning.

#include "engine/txanim/TXAnimator.h"
#include "engine/txmath/TXMatrix44.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnex {

class TX3DFile;
class TXBaseObject;

class TXJoint : public TXAnimatedTransform {
public:
    enum Flags : uint8_t { kNeedsUpdate = 1, kMatrixStale = 2, kBlended = 4, kScaled = 8 };

    void init(TXBaseObject* record);
    // World transform from the blended one and the parent's (parents first).
    void update();
    // The joint matrix from the world transform.
    void updateTransform();

    void postBlend(int layer, BlendType type, float weight) override;
    void blendTranslation(const TXVector3& v, float weight) override;
    void blendRotation(const TXVector4& q, float weight) override;
    void blendScale(const TXVector3& v, float weight) override;

    TXJoint* parent = nullptr;
    TXMatrix44 matrix;
    TXVector3 worldPosition;
    TXVector4 worldRotation {0, 0, 0, 1};
    TXVector3 worldScale {1, 1, 1};
    std::string name;
    uint8_t flags = 0;
    uint32_t localId = 0;
    uint32_t parentId = 0;
};

class TXSkeleton {
public:
    explicit TXSkeleton(TX3DFile* file);
    TXSkeleton(const TXSkeleton&) = delete;
    TXSkeleton& operator=(const TXSkeleton&) = delete;

    // The first joint with the id, or -1.
    int getJointIndexById(unsigned id) const;
    void update();
    size_t getJointCount() const { return m_uCount; }
    TXJoint& getJoint(size_t i) { return m_joints[i]; }

private:
    std::unique_ptr<TXJoint[]> m_joints;
    size_t m_uCount = 0;
};

} // namespace tarnex
