#pragma once
// A seat's playing piece on the board: a skinned figure in a near and a far
// version on one skeleton, a blob shadow, a highlight ring in the seat's
// colour, the clips of eleven animation slots whose event tracks play sounds
// and start particle effects, and a small state machine (idle, moving, win,
// lose, fidget, the trip to jail, the speed board's level changes). Built
// from the token's definition in its pack; the board owns it. Main thread
// only.
//
// The class is split by concern: Token.cpp (life, definition, nodes),
// Token_build.cpp (models, materials, clips, highlight),
// Token_animation.cpp (slots, events, effects), Token_states.cpp (state
// machine, level changes), Token_sounds.cpp, Token_view.cpp (frame step,
// transform, level of detail, highlight, visibility).

#include "board/scene/TokenDefinition.h"
#include "engine/txmath/TXMatrix44.h"
#include "engine/txmath/TXVector3.h"
#include "engine/txmath/TXVector4.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BoardManager;
class SceneManager;
class VantryAnimationEvents;

namespace tarnex {
class TXAnimationCollection;
class TXAnimationController;
class TXBaseColorProperty;
class TXGraphObject;
class TXMaterial;
class TXRunningParticleEffect;
class TXSkeleton;
class TXSpecularColorProperty;
} // namespace tarnex

namespace Qorv::VantryDavivov {
class ResourceData;
}

class Token {
public:
    enum TokenModel : int { kModelNone = -1, kModelNear = 0, kModelFar = 1 };
    enum TokenAnimation : int {
        kAnimNone = -1,
        kAnimIdle = 0,
        kAnimStartWalk = 1,
        kAnimWalk = 2,
        kAnimStop = 3,
        kAnimWin = 4,
        kAnimLose = 5,
        kAnimFidget = 6,
        kAnimLeave = 7, // to jail, or before a level change
        kAnimArrive = 8,
        kAnimLevelUp = 9,
        kAnimLevelDown = 10,
    };
    enum TokenHighlightState : int { kHiliNone = -1, kHiliOff = 0, kHiliPulse = 1, kHiliOn = 2 };
    enum TokenState : int {
        kStateIdle = 0,
        kStateMoving = 1,
        kStateWin = 2,
        kStateLose = 3,
        kStateFidget = 4,
        kStateLeaveForJail = 5,
        kStateInAir = 6,
        kStateLandInJail = 7,
        kStateLevelUp = 8,
        kStateLevelDown = 9,
    };
    // Steps of a level change: leave, swap the figure, come back down,
    // arrive, play the level clip, done.
    enum TokenChangeSubstate : int {
        kChangeNone = 0,
        kChangeLeave = 1,
        kChangeSwap = 2,
        kChangeDrop = 3,
        kChangeArrive = 4,
        kChangeLevelClip = 5,
        kChangeDone = 6,
    };
    enum Flag : uint32_t {
        kPositionChanged = 0x1,
        kRotationChanged = 0x2,
        kTransformApplied = 0x4,
        kAnimationCompleted = 0x8,
        kHighlighted = 0x40,
        kWalkFollowsAnimation = 0x80,
        kMovementWindowFound = 0x100,
        kShown = 0x200,
    };
    // Sounds in definition order; the last two belong to speed-board pieces
    // and are not played by the token.
    enum Sound : int {
        kSoundEventA = 0,
        kSoundMovingLoop = 1,
        kSoundEventB = 2,
        kSoundWin = 3,
        kSoundLose = 4,
    };
    // Asset categories of token sets.
    enum Category : int { kCategoryTokens = 4, kCategoryRushTokens = 5, kCategoryRushLevel2 = 6 };

    static constexpr int kAnimationSlots = 11;
    static constexpr int kSoundCount = 7;
    static constexpr int kMaxTrackedEntries = 32;
    // Beyond this distance from the camera the far figure is drawn.
    static constexpr float kFarModelDistance = 35.0f;
    static constexpr uint32_t kEventSoundA = 0x9cd5dd8bu;
    static constexpr uint32_t kEventSoundB = 0xac566e32u;
    static constexpr uint32_t kEventMovingLoop = 0xfa3e4ffcu;
    static constexpr uint32_t kEventWindowStart = 0x5cf8333eu;
    static constexpr uint32_t kEventWindowEnd = 0xaf3096c4u;
    static constexpr uint32_t kLandingEffect = 0xff5900d3u;

    struct AnimationSlot {
        int clip = -1; // index in the body collection; -1: no clip
        float framesPerSecond = 30.0f;
        int32_t layer = 0; // the collection's default loop count for the clip
        VantryAnimationEvents* events = nullptr;
        std::vector<TokenEffectRecord> effects;
    };
    struct ModelSlot {
        tarnex::TXGraphObject* root = nullptr;
        float scale = 1.0f;
    };
    // One running particle effect the token started.
    struct ActiveEffect {
        tarnex::TXRunningParticleEffect* effect = nullptr;
    };

    // Reads the definition at `offset` of the `size` bytes and builds the
    // token's nodes under `parent`. The category is the token set's asset
    // category (kCategory...). A damaged definition builds nothing:
    // isLoaded() then answers false and the token is to be deleted.
    Token(const char* name, short seat, uint16_t version, const uint8_t* definition, size_t size,
        uint32_t& offset, tarnex::TXGraphObject* parent, BoardManager* board, SceneManager* scene,
        int category);
    // Ends the token's effects, stops and unloads its sounds and deletes its
    // nodes (unless the scene deleted them first).
    ~Token();
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    bool isLoaded() const { return m_bLoaded; }
    const std::string& getName() const { return m_Name; }
    short getSeat() const { return m_sSeat; }
    bool isRushToken() const { return m_bRushToken; }

    // ---- Frame step and transform (Token_view.cpp) ----
    void update(float dt);
    void setModel(TokenModel model);
    TokenModel getModel() const { return m_eModel; }
    void updateTokenTransform(tarnex::TXGraphObject* node);
    // Applies the transform to the current figure's node tree at once.
    void updateTokenNodeImmediately();
    void setPosition(const tarnex::TXVector3& position);
    tarnex::TXVector3 getPosition() const { return m_vPosition; }
    void setRotation(const tarnex::TXMatrix44& rotation);
    const tarnex::TXMatrix44& getRotation() const { return m_mRotation; }
    // The current seat's token is highlighted.
    void setHighlighted(bool on);
    void setHighlightState(TokenHighlightState state, bool still);
    TokenHighlightState getHighlightState() const { return m_eHighlightState; }
    void setHiliColor(const float colour[4]);
    const float* getHiliColor() const { return m_afHiliColor; }
    void SetDiffuseColor(const float colour[4]);
    void SetSpecularColor(const float colour[4]);
    // Shows the shadow, the highlight ring and the current figure.
    void show();
    // Hides all of them and clears the shown flag.
    void eliminate();
    bool isShown() const { return (m_uFlags & kShown) != 0; }

    // ---- Animations (Token_animation.cpp) ----
    void setAnimation(TokenAnimation animation);
    // The current animation slot.
    int getAnimation() const { return m_eAnimation; }
    // The last animation played to its end.
    bool isAnimationCompleted() const { return (m_uFlags & kAnimationCompleted) != 0; }
    bool hasAnimation(TokenAnimation animation) const;
    void processAnimation(float dt);
    bool isAnimMovementDriven() const { return (m_uFlags & kMovementWindowFound) != 0; }
    bool isAnimMovementDriven(float& progress) const;
    static void animCompleteCallback(unsigned key, unsigned long token, unsigned long slot);
    static void hiliAnimCompleteCallback(unsigned key, unsigned long token, unsigned long unused);
    size_t getActiveEffectCount() const { return m_ActiveEffects.size(); }

    // ---- States (Token_states.cpp) ----
    // Does nothing when `state` is already the state.
    void setState(TokenState state);
    int getState() const { return m_eState; }
    // The state the scene shows: a new state shows once the token's frame
    // step has run in it; until then the state before it.
    int getShownState() const { return m_bStateShown ? m_eState : m_ePreviousState; }
    TokenChangeSubstate getChangeSubstate() const { return m_eChangeSubstate; }
    float getTimeInState() const { return m_fTimeInState; }
    void copyStates(const Token& other);
    void changeLevel(bool up, bool animate);
    // In state 1: stops the moving loop when it plays, else plays it.
    void MuteMovingSoundToggle();

    // Walking speed in board units per second.
    float getWalkSpeed() const { return m_fWalkSpeed; }
    uint32_t getFlags() const { return m_uFlags; }
    const AnimationSlot& getSlot(int slot) const { return m_aSlots[slot]; }
    int getSoundIndex(int sound) const { return m_aiSounds[sound]; }
    const TokenDefinition& getDefinition() const { return m_Definition; }
    tarnex::TXGraphObject* getModelRoot(int model) const { return m_aModels[model].root; }
    tarnex::TXGraphObject* getShadowNode() const { return m_pShadow; }
    tarnex::TXGraphObject* getHighlightNode() const { return m_pHighlight; }
    tarnex::TXGraphObject* getHighlightTarget() const { return m_pHighlightTarget; }
    tarnex::TXAnimationController* getAnimationController() const { return m_pAnimController; }

private:
    class Root;

    // Token.cpp
    bool init(const uint8_t* definition, size_t size, uint32_t& offset);
    void nodesDeleted();
    void releaseNodes();
    // Token_build.cpp
    const Qorv::VantryDavivov::ResourceData* useAssetSet();
    void buildSkeleton();
    void buildModels();
    void buildShadow();
    void buildAnimations();
    void findMovementWindow(const AnimationSlot& walk);
    void buildMaterials();
    void buildHighlight();
    // Token_animation.cpp
    // Pushes a clip without a completion callback.
    void pushClip(int clip, float fps, unsigned flags);
    void endEffects();
    // At the named node of the current figure (its root when the name is
    // empty or unknown), or at the moving seat's destination; `keep` lists it
    // among the effects ended with the animation.
    void startEffect(const TokenEffectRecord& record, const char* nodeName, bool keep);
    void fireEvent(uint32_t id, const char* node);
    void advanceMovementWindow(float time);
    static void effectEnded(tarnex::TXRunningParticleEffect* effect, void* token);
    // Token_states.cpp
    void _setState(int state);
    void _setChangeSubstate(TokenChangeSubstate substate);
    void updateChangeSubstate(float dt);
    void endLevelChange();
    void updateState(float dt);
    // Token_sounds.cpp
    void loadSounds(const Qorv::VantryDavivov::ResourceData* set);
    void releaseSounds();
    void playSound(int sound);
    void stopSound(int sound);
    bool isSoundPlaying(int sound) const;
    // Token_view.cpp
    void updateLevelOfDetail();
    float animatedHeight(bool& moveNode) const;
    void pushHighlightClip(TokenHighlightState state, bool still);

    std::string m_Name;
    tarnex::TXGraphObject* m_pParent = nullptr;
    // The group of the token's nodes below the parent (a Root).
    tarnex::TXGraphObject* m_pRoot = nullptr;
    tarnex::TXGraphObject* m_pShadow = nullptr;
    tarnex::TXGraphObject* m_pHighlight = nullptr;
    BoardManager* m_pBoard = nullptr;
    SceneManager* m_pScene = nullptr;
    TokenModel m_eModel = kModelNone;
    ModelSlot m_aModels[2];
    tarnex::TXSkeleton* m_pSkeleton = nullptr;
    tarnex::TXVector3 m_vPosition;
    tarnex::TXMatrix44 m_mRotation;
    tarnex::TXBaseColorProperty* m_pBaseColour = nullptr;
    tarnex::TXSpecularColorProperty* m_pSpecularColour = nullptr;
    tarnex::TXMaterial* m_pCullingMaterial = nullptr;
    tarnex::TXMaterial* m_pShadingMaterial = nullptr;
    tarnex::TXMaterial* m_pShadowMaterial = nullptr;
    TokenAnimation m_eAnimation = kAnimNone;
    AnimationSlot m_aSlots[kAnimationSlots];
    float m_fWindowStart = 0.0f;
    float m_fWindowEnd = 0.0f;
    float m_fMovementProgress = 0.0f;
    tarnex::TXAnimationController* m_pAnimController = nullptr;
    tarnex::TXAnimationCollection* m_pAnimCollection = nullptr;
    TokenHighlightState m_eHighlightState = kHiliNone;
    tarnex::TXGraphObject* m_pHighlightTarget = nullptr;
    float m_afHiliColor[4] = {1, 1, 1, 1};
    tarnex::TXAnimationController* m_pHiliController = nullptr;
    tarnex::TXAnimationCollection* m_pHiliCollection = nullptr;
    tarnex::TXMaterial* m_pHiliMaterial = nullptr;
    tarnex::TXBaseColorProperty* m_pHiliColour = nullptr;
    int m_aiSounds[kSoundCount] = {-1, -1, -1, -1, -1, -1, -1};
    std::vector<ActiveEffect> m_ActiveEffects;
    short m_sSeat = -1;
    uint32_t m_uFlags = 0;
    TokenState m_eState = kStateIdle;
    TokenState m_ePreviousState = kStateIdle;
    bool m_bStateShown = true;
    TokenChangeSubstate m_eChangeSubstate = kChangeNone;
    float m_fIdleTimer = 0.0f;
    float m_fTimeInState = 0.0f;
    float m_fTimeInSubstate = 0.0f;
    float m_fWalkSpeed = 0.0f;
    bool m_bLoseSoundPlayed = false;
    bool m_bAnimateLevelChange = true;
    bool m_bJailAnimHasPosition = false;
    bool m_bRushToken = false;
    bool m_bLoaded = false;
    // Set while the body controller runs its completion callbacks: a clip
    // pushed then is posed by the update that called them.
    bool m_bInControllerUpdate = false;
    uint16_t m_uVersion = 0;
    int m_iCategory = kCategoryTokens;
    TokenDefinition m_Definition;
};
