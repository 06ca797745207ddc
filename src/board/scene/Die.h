#pragma once
// One simulated die: a rigid cube body of the dice's world, the board's model
// and shadow nodes of the die, and the reading of its value from its resting
// orientation. Faces sit on the local axes: 1 +y, 6 -y, 3 +z, 4 -z, 5 +x,
// 2 -x (opposite faces add up to 7). Main thread only.

#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txutility/TXRefObject.h"

#include <ode/ode.h>

namespace tarnex {
class TXBaseColorProperty;
class TXGraphObject;
class TXRunningParticleEffect;
} // namespace tarnex

class Die {
public:
    static constexpr float kSize = 1.588f; // edge length, also its mass

    // Particle effect shown around a die offered for a touch throw.
    static constexpr unsigned kTouchEffectId = 0xBA6049A7u;

    Die();
    ~Die();
    Die(const Die&) = delete;
    Die& operator=(const Die&) = delete;

    // Creates the body and its cube in the world and space (destroyed with
    // them) and the fade material.
    void init(dWorldID world, dSpaceID space);
    dBodyID getBody() const { return m_Body; }

    // The model's meshes take the fade material as a modifier.
    void setModel(tarnex::TXGraphObject* model);
    void setShadow(tarnex::TXGraphObject* shadow) { m_pShadow = shadow; }
    tarnex::TXGraphObject* getModel() const { return m_pModel; }
    tarnex::TXGraphObject* getShadow() const { return m_pShadow; }

    // The face pointing up, or 0 when the die rests on an edge or corner.
    int getResult() const;
    // Turns the body so that a face points straight up and stores that face in
    // `face`: a random face when `random`, else the face up (a random one when
    // the die is on an edge).
    void lockOrientation(short& face, bool random);
    void applyRandomOrientation();

    // Held-die mechanics: a spring towards a target, a sphere the die is kept
    // in, and the rolling spin about the hold point.
    void applySpringForce(const tarnex::TXVector3& target, float restLength, float stiffness);
    void followTouch(const tarnex::TXVector3& target);
    void constrainToSphere(const tarnex::TXVector3& centre, float radius);
    void constrainToTouch(const tarnex::TXVector3& hold);
    void setSpring(float stiffness, float restLength, float holdRadius);

    // The body's pose as the model takes it: position, and the rotation whose
    // columns are the world images of the die's axes.
    void getPose(tarnex::TXVector3& position, tarnex::TXMatrix44& rotation) const;
    tarnex::TXVector3 getPosition() const;
    void setPosition(const tarnex::TXVector3& p);
    tarnex::TXVector3 getLinearVelocity() const;
    void setLinearVelocity(const tarnex::TXVector3& v);
    void setAngularVelocity(const tarnex::TXVector3& w);
    void addForce(const tarnex::TXVector3& f);

    // Presentation (board/scene/Die_graphics.cpp).
    void syncGraphicsToPhysics();
    void setAlpha(float alpha);
    void playParticleEffect(bool on);
    tarnex::TXMaterial* getFadeMaterial() const { return m_pFadeMaterial; }
    float getAlpha() const;
    tarnex::TXRunningParticleEffect* getRunningEffect() const { return m_pEffect; }

private:
    dBodyID m_Body = nullptr;
    dMass m_Mass {};
    tarnex::TXGraphObject* m_pModel = nullptr;
    tarnex::TXGraphObject* m_pShadow = nullptr;
    float m_fSpringStiffness = 0.0f;
    float m_fSpringRestLength = 0.0f;
    float m_fHoldRadius = 0.0f;
    TXSmartPointer<tarnex::TXMaterial> m_pFadeMaterial;
    tarnex::TXBaseColorProperty* m_pFadeColor = nullptr; // owned by the fade material
    tarnex::TXRunningParticleEffect* m_pEffect = nullptr;

    void buildFadeMaterial();
    // The particle system reused the effect's slot: forget the handle.
    static void effectEnded(tarnex::TXRunningParticleEffect* effect, void* die);
};
