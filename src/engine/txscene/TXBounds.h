#pragma once
// Bounding volumes of scene nodes: a sphere and an axis-aligned box.

#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"

namespace tarnex {

class TXBounds {
public:
    enum Type : int { kSphere = 0, kBox = 1 };
    virtual ~TXBounds() = default;
    virtual Type getType() const = 0;
    // Copies a volume of the same kind; null or another kind is ignored.
    virtual void copy(const TXBounds* other) = 0;
    virtual TXBounds* clone() const = 0;
    virtual void transform(const TXMatrix44& m) = 0;
    virtual TXVector3 getCenter() const = 0;
    virtual void translate(const TXVector3& v) = 0;
    virtual bool operator==(const TXBounds& other) const = 0;
};

class TXBoundingSphere : public TXBounds {
public:
    TXBoundingSphere() = default;
    TXBoundingSphere(const TXVector3& c, float r)
        : center(c)
        , radius(r)
    {
    }

    Type getType() const override { return kSphere; }
    void copy(const TXBounds* other) override;
    TXBounds* clone() const override { return new TXBoundingSphere(center, radius); }
    // The radius follows the image of the X axis only.
    void transform(const TXMatrix44& m) override;
    TXVector3 getCenter() const override { return center; }
    void translate(const TXVector3& v) override { center += v; }
    bool operator==(const TXBounds& other) const override;

    // The smallest sphere of the two forms: the larger when one holds the
    // other (b for equal radii); out may be a.
    static void computeBoundingVolume(
        const TXBoundingSphere& a, const TXBoundingSphere& b, TXBoundingSphere& out);

    TXVector3 center;
    float radius = 0.0f;
};

class TXAABB : public TXBounds {
public:
    TXAABB() = default;
    TXAABB(const TXVector3& mn, const TXVector3& mx)
        : minimum(mn)
        , maximum(mx)
    {
        derive();
    }

    Type getType() const override { return kBox; }
    void copy(const TXBounds* other) override;
    TXBounds* clone() const override { return new TXAABB(minimum, maximum); }
    // The box of the eight transformed corners.
    void transform(const TXMatrix44& m) override;
    TXVector3 getCenter() const override { return center; }
    void translate(const TXVector3& v) override;
    bool operator==(const TXBounds& other) const override;
    // Centre and half extents from minimum and maximum.
    void derive();
    void merge(const TXAABB& other);

    TXVector3 minimum;
    TXVector3 maximum;
    TXVector3 center;
    TXVector3 halfExtents;
};

// Weighted sums used by animation blending.
struct TXBlendedVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float weight = 0.0f;
    // Divides by the weight; false (value unchanged) without a positive weight.
    bool normalize();
};

struct TXBlendedQuaternion {
    TXVector4 quaternion {0.0f, 0.0f, 0.0f, 1.0f};
    float weight = 0.0f;
    // Slerps toward q by w / (w + weight) (takes q with no weight yet), then
    // adds w to the weight.
    void blend(const TXVector4& q, float w);
};

} // namespace tarnex
