/*
 * Covers a token's life. Construction reads and checks the definition, builds the node group,
 * figures, shadow, clips, materials, highlight and sounds, then enters the idle state; destruction
 * undoes it. The node group is a Root that calls back into the token when the scene deletes it.
 * releaseNodes cuts that link before destroying the group, so nodesDeleted runs once whichever
 * side deletes first.
 */
#include "board/scene/Token.h"

#include "board/scene/VantryAnimationEvents.h"
#include "core/trace/TracePoint.h"
#include "engine/txanim/TXAnimationClip.h"
#include "engine/txanim/TXAnimationController.h"
#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmesh/TXSkeleton.h"
#include "engine/txscene/TXGraphObject.h"
#include "shell/catalogue/ResourceData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using tarnex::TXGraphObject;

// The group node of a token's nodes. The scene may delete it before the
// token (a whole tree going at once): the token then forgets its nodes and
// everything that points into them.
class Token::Root : public TXGraphObject {
public:
    explicit Root(Token* token)
        : TXGraphObject(nullptr, 0)
        , m_pToken(token)
    {
    }
    // m_pToken is null only after release(), when the token itself is tearing the nodes down.
    ~Root() override
    {
        if (m_pToken != nullptr)
            m_pToken->nodesDeleted();
    }
    void release() { m_pToken = nullptr; }

private:
    Token* m_pToken;
};

namespace {

// NaN and infinities fail isfinite, and zero and negatives fail the comparison, so both 0.0f and
// -30.0f are refused.
bool positiveFinite(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

// Values the token divides by: a definition without them cannot walk.
bool walkable(const TokenDefinition& d)
{
    if (!positiveFinite(d.walkSpeed))
        return false;
    for (const TokenAnimationEntry& a : d.animations) {
        if (!positiveFinite(a.framesPerSecond))
            return false;
    }
    return true;
}

// "true" in any case.
bool isTrue(const std::string& value)
{
    // The length check comes first and keeps std::equal within both ranges; each input char is
    // lowered and compared with the lowercase literal, so "TRUE" passes while "yes" or "true "
    // fail.
    return value.size() == 4 && std::equal(value.begin(), value.end(), "true", [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace

Token::Token(const char* name, short seat, uint16_t version, const uint8_t* definition, size_t size,
    uint32_t& offset, TXGraphObject* parent, BoardManager* board, SceneManager* scene, int category)
    : m_Name(name != nullptr ? name : "")
    , m_pParent(parent)
    , m_pBoard(board)
    , m_pScene(scene)
    , m_sSeat(seat)
    , m_bRushToken(category == kCategoryRushTokens || category == kCategoryRushLevel2)
    , m_uVersion(version)
    , m_iCategory(category)
{
    // Only a token that loaded gets the shown flag; a refused one keeps flags 0 and has no nodes.
    m_bLoaded = init(definition, size, offset);
    if (m_bLoaded)
        m_uFlags |= kShown;
}

Token::~Token()
{
    endEffects();
    releaseSounds();
    releaseNodes();
    // Null by now when releaseNodes ran, because nodesDeleted deletes and clears it; deleting null
    // does nothing.
    delete m_pHiliController;
    delete m_pAnimController;
    delete m_pSkeleton;
    for (AnimationSlot& slot : m_aSlots)
        delete slot.events;
    // Any of the four may still be null, for example when the definition was refused before
    // buildMaterials ran.
    for (tarnex::TXMaterial* m :
        {m_pCullingMaterial, m_pShadingMaterial, m_pShadowMaterial, m_pHiliMaterial}) {
        if (m != nullptr)
            m->release();
    }
}

bool Token::init(const uint8_t* definition, size_t size, uint32_t& offset)
{
    const Qorv::VantryDavivov::ResourceData* set = useAssetSet();
    if (set != nullptr) {
        // Only an existing asset set can turn the jail flag on; without one it keeps its default
        // of false.
        m_bJailAnimHasPosition = isTrue(set->GetData("JailAnimHasPosition"));
    }
    m_vPosition = {};
    m_mRotation.setIdentity();
    m_fIdleTimer = 0.0f;
    // Parsing advances a local copy, so the caller's offset moves only on success: a definition
    // spanning bytes 100 to 180 leaves offset at 180, and a refused one leaves it at 100.
    size_t at = offset;
    if (!ReadTokenDefinition(definition, size, at, m_bRushToken, m_Definition)
        || !walkable(m_Definition)) {
        QORV_TRACE_ERROR("Board", "token %s: damaged definition refused", m_Name.c_str());
        // Cleared so a refused token holds no half-read vectors.
        m_Definition = {};
        return false;
    }
    offset = static_cast<uint32_t>(at);
    // Rush tokens never get this flag, whatever the definition says.
    if (m_Definition.walkFollowsAnimation && !m_bRushToken)
        m_uFlags |= kWalkFollowsAnimation;
    m_fWalkSpeed = m_Definition.walkSpeed;

    m_pRoot = new Root(this);
    // Named after the token, e.g. "token_Dog" for the name "Dog".
    m_pRoot->setName(("token_" + m_Name).c_str());
    if (m_pParent != nullptr)
        m_pParent->addChild(m_pRoot);
    buildSkeleton();
    buildModels();
    buildShadow();
    buildAnimations();
    buildMaterials();
    buildHighlight();
    setModel(kModelFar);
    setAnimation(kAnimIdle);
    setHighlightState(kHiliOff, true);
    loadSounds(set);
    // Goes through _setState because m_eState already starts at idle, and setState does nothing
    // for the current state.
    _setState(kStateIdle);
    return true;
}

void Token::nodesDeleted()
{
    // The highlight controller animates nodes of the tree: it goes with it.
    delete m_pHiliController;
    m_pHiliController = nullptr;
    m_pHiliCollection = nullptr;
    m_pRoot = nullptr;
    m_pShadow = m_pHighlight = m_pHighlightTarget = nullptr;
    // Both the near and the far figure pointed into the deleted tree.
    m_aModels[0].root = m_aModels[1].root = nullptr;
}

void Token::releaseNodes()
{
    if (m_pRoot == nullptr)
        return;
    // init made this group as a Root, so the downcast matches.
    auto* root = static_cast<Root*>(m_pRoot);
    // Detaching first means the Root's destructor finds no token and does not call nodesDeleted a
    // second time.
    root->release();
    nodesDeleted();
    root->destroy();
}
