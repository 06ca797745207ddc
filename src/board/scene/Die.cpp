// The die's body: its value read from the resting orientation, the snap onto a
// face and the held-die mechanics. The library computes in double precision;
// positions and readings are handed over and compared as floats.
#include "board/scene/Die.h"

#include "engine/txmath/TXVector4.h"
#include "engine/txutility/TXUtil.h"

#include <cmath>

using tarnex::TXMatrix44;
using tarnex::TXUtil;
using tarnex::TXVector3;
using tarnex::TXVector4;

namespace {

// A direction counts as vertical when its x and z both lie strictly within this of 0 and its y
// lies within this of ±1.
constexpr float kFaceTolerance = 0.15f;
constexpr float kEpsilon = 0.001f;
// 1 / edge length: turns a rolling speed into an angular speed.
constexpr float kRollFactor = 0.6297229f;

// Indexed by face number; entry 0 is unused, so faces 1..6 index directly.
const TXVector3 kFaceAxis[7]
    = {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}};

bool nearZero(float c)
{
    return c + kFaceTolerance > 0.0f && c - kFaceTolerance < 0.0f;
}

// The face shown by a local axis whose world image is (x, up, z): `plus` when
// it points up, `minus` when down, `keep` otherwise.
int axisFace(float x, float up, float z, int plus, int minus, int keep)
{
    if (!nearZero(x) || !nearZero(z))
        return keep;
    if (up + kFaceTolerance > 1.0f)
        return plus;
    if (up - kFaceTolerance < -1.0f)
        return minus;
    return keep;
}

bool allBelow(const TXVector3& v, float limit)
{
    return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

TXVector3 toVector(const dReal* v)
{
    return {float(v[0]), float(v[1]), float(v[2])};
}

} // namespace

Die::Die()
{
    dMassSetZero(&m_Mass);
}

void Die::init(dWorldID world, dSpaceID space)
{
    m_Body = dBodyCreate(world);
    dMassSetBoxTotal(&m_Mass, kSize, kSize, kSize, kSize);
    dBodySetMass(m_Body, &m_Mass);
    dGeomID box = dCreateBox(space, kSize, kSize, kSize);
    dGeomSetBody(box, m_Body);
    dBodyEnable(m_Body);
    dBodySetAutoDisableLinearThreshold(m_Body, 2.0);
    dBodySetAutoDisableAngularThreshold(m_Body, 3.0);
    dBodySetAutoDisableSteps(m_Body, 50);
    dBodySetAutoDisableTime(m_Body, 0.0);
    dBodySetLinearDamping(m_Body, 0.01);
    dBodySetAngularDamping(m_Body, 0.01);
    buildFadeMaterial();
}

// Column j of the rotation is the world image of local axis j, so R[0][j], R[1][j] and R[2][j] are
// its x, y and z. In an orthonormal rotation only one axis can have |y| > 0.85, so at most one
// test matches. For example, local +z pointing up gives column 2 = (0, 1, 0) and face 3.
int Die::getResult() const
{
    const dReal* r = dBodyGetRotation(m_Body);
    float R[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            R[row][col] = float(r[row * 4 + col]);
    int result = axisFace(R[0][0], R[1][0], R[2][0], 5, 2, 0);
    result = axisFace(R[0][1], R[1][1], R[2][1], 1, 6, result);
    return axisFace(R[0][2], R[1][2], R[2][2], 3, 4, result);
}

void Die::lockOrientation(short& face, bool random)
{
    int f = random ? int(TXUtil::randomInt(6)) + 1 : getResult();
    if (f == 0)
        f = int(TXUtil::randomInt(6)) + 1;
    // The library's (w, x, y, z) order is rearranged into TXVector4's (x, y, z, w).
    const dReal* bq = dBodyGetQuaternion(m_Body); // w, x, y, z
    const TXVector4 q {static_cast<float>(bq[1]), static_cast<float>(bq[2]),
        static_cast<float>(bq[3]), static_cast<float>(bq[0])};
    TXVector3 v;
    q.quaternionRotateVector(kFaceAxis[f], v);
    const float c = v.y;
    // The face's world axis v is turned onto +y about v × up by acos(v.y); v.y = 0 gives a quarter
    // turn. When v points straight down the cross product vanishes, so a half turn about z is used
    // instead. Position and velocities are not touched.
    if (std::fabs(c - 1.0f) > kEpsilon) {
        TXVector3 k(0.0f, 0.0f, 1.0f);
        float angle = float(M_PI);
        if (std::fabs(c + 1.0f) >= kEpsilon) {
            k = v.cross(TXVector3(0.0f, 1.0f, 0.0f)).normalized();
            angle = std::acos(c);
        }
        const float s = std::sin(angle / 2.0f);
        const TXVector4 r(k.x * s, k.y * s, k.z * s, std::cos(angle / 2.0f));
        TXVector4 turned;
        turned.quaternionMultiply(r, q);
        const dQuaternion out = {turned.w, turned.x, turned.y, turned.z};
        dBodySetQuaternion(m_Body, out);
    }
    face = short(f);
}

void Die::applyRandomOrientation()
{
    short face = 0;
    lockOrientation(face, true);
}

// Stored for followTouch (stiffness, rest length) and constrainToTouch (hold radius).
void Die::setSpring(float stiffness, float restLength, float holdRadius)
{
    m_fSpringStiffness = stiffness;
    m_fSpringRestLength = restLength;
    m_fHoldRadius = holdRadius;
}

// Hooke spring along d with magnitude stiffness·(length − restLength): it pulls when the die is
// farther than the rest length and pushes when closer. For example, length 3, rest 1 and stiffness
// 10 give 20 toward the target. Skipped when every component is under kEpsilon, which also avoids
// dividing by a zero length.
void Die::applySpringForce(const TXVector3& target, float restLength, float stiffness)
{
    const TXVector3 d = target - getPosition();
    if (allBelow(d, kEpsilon))
        return;
    const float length = d.length();
    addForce(d * (stiffness * (length - restLength) / length));
}

void Die::followTouch(const TXVector3& target)
{
    applySpringForce(target, m_fSpringRestLength, m_fSpringStiffness);
}

// Outside the sphere the die is put back on its surface in the same direction. Only the outward
// part of its velocity is removed, so it can still slide along the surface or move back in.
void Die::constrainToSphere(const TXVector3& centre, float radius)
{
    const TXVector3 d = getPosition() - centre;
    if (d.lengthSquared() <= radius * radius)
        return;
    const TXVector3 n = d * (1.0f / d.length());
    setPosition(centre + n * radius);
    const TXVector3 v = getLinearVelocity();
    const float outward = v.dot(n);
    if (outward > 0.0f)
        setLinearVelocity(v - n * outward);
}

// The die is kept near the hold point, then spun as if rolling along its motion. up × v is scaled
// by kRollFactor, plus a part along the offset from the hold point whose length is twice that
// spin. The model is synced last.
void Die::constrainToTouch(const TXVector3& hold)
{
    constrainToSphere(hold, m_fHoldRadius);
    const TXVector3 v = getLinearVelocity();
    TXVector3 w(v.z, 0.0f, -v.x); // (0, 1, 0) x v: rolling along the motion
    if (!allBelow(w, kEpsilon)) {
        w *= kRollFactor;
        const TXVector3 d = getPosition() - hold;
        if (!allBelow(d, kEpsilon))
            w += d * (2.0f * w.length() / d.length());
        setAngularVelocity(w);
    }
    syncGraphicsToPhysics();
}

// The library's row-major rotation, stored as three rows of four, is written transposed into m at
// col*4 + row. The other entries keep what TXMatrix44{} holds.
void Die::getPose(TXVector3& position, TXMatrix44& rotation) const
{
    position = getPosition();
    const dReal* r = dBodyGetRotation(m_Body);
    rotation = TXMatrix44 {};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rotation.m[col * 4 + row] = float(r[row * 4 + col]);
}

TXVector3 Die::getPosition() const
{
    return toVector(dBodyGetPosition(m_Body));
}

void Die::setPosition(const TXVector3& p)
{
    dBodySetPosition(m_Body, p.x, p.y, p.z);
}

TXVector3 Die::getLinearVelocity() const
{
    return toVector(dBodyGetLinearVel(m_Body));
}

void Die::setLinearVelocity(const TXVector3& v)
{
    dBodySetLinearVel(m_Body, v.x, v.y, v.z);
}

void Die::setAngularVelocity(const TXVector3& w)
{
    dBodySetAngularVel(m_Body, w.x, w.y, w.z);
}

void Die::addForce(const TXVector3& f)
{
    dBodyAddForce(m_Body, f.x, f.y, f.z);
}
