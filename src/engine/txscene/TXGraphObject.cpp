/*
 * A scene graph node kept in an intrusive tree: a parent pointer, first and last child, and
 * previous and next sibling. addChild and removeChild keep these links consistent and mark bounds
 * dirty both up and down the tree. A change of parent marks every other dirty bit down through the
 * subtree. A node owns its children, so destruction detaches the node and then destroys each
 * child. Lighting state is looked up from the nearest node that has a combined state, and a name
 * containing "_SORT" sets the render order of its subtree.
 */
#include "engine/txscene/TXGraphObject.h"

#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmodel/TXBaseObject.h"

#include <cstdlib>
#include <cstring>

namespace tarnex {

// Unique ids start at 256 and go up once per constructed node. The scene id counter is advanced by
// buildFromScene.
uint32_t TXGraphObject::sm_uiNextGUID = 256;
uint32_t TXGraphObject::s_nextSceneId = 1;

TXGraphObject::TXGraphObject(TXBaseObject* record, unsigned sceneId)
    : m_uUniqueId(sm_uiNextGUID++)
    , m_uSceneId(sceneId)
{
    // With no record the ids, name and transforms keep their defaults.
    if (record == nullptr)
        return;
    m_uLocalId = record->localId;
    m_uAnimationLinkId = record->animationLinkId;
    if (record->getName() != nullptr && record->getName()[0] != '\0')
        setName(record->getName());
    loadTransforms(record);
}

TXGraphObject::~TXGraphObject()
{
    // The node leaves its parent's list first, so that list holds no pointer to a node being
    // destroyed.
    detachFromParent();
    setName(nullptr);
    // Each child is unlinked before it is destroyed, so its own destructor finds no parent and
    // does not touch this list while it is being emptied.
    while (m_pFirstChild != nullptr) {
        TXGraphObject* child = m_pFirstChild;
        removeChild(child);
        child->destroy();
    }
    clearModifierMaterials();
    delete m_pOwnLighting;
    delete m_pCombinedLighting;
    m_pOwnLighting = m_pCombinedLighting = nullptr;
    // The material is released, not deleted, because it is reference counted.
    if (m_pOwnMaterial != nullptr)
        m_pOwnMaterial->release();
}

void TXGraphObject::destroy()
{
    delete this;
}

void TXGraphObject::setName(const char* name)
{
    if (name == nullptr) {
        delete[] m_pName;
        m_pName = nullptr;
        return;
    }
    const size_t length = std::strlen(name);
    // The buffer is reused when the current string is at least as long. For example, "Head" over
    // "Torso" reuses the 6-byte buffer. The check uses the current string's length, not the
    // buffer's size.
    if (m_pName == nullptr || std::strlen(m_pName) < length) {
        delete[] m_pName;
        m_pName = new char[length + 1];
        if (m_pName == nullptr)
            return;
    }
    std::memcpy(m_pName, name, length + 1);
}

TXGraphObject* TXGraphObject::findByName(TXGraphObject* node, const char* name)
{
    if (node == nullptr || name == nullptr)
        return nullptr;
    if (node->m_pName != nullptr && std::strcmp(node->m_pName, name) == 0)
        return node;
    for (TXGraphObject* c = node->m_pFirstChild; c != nullptr; c = c->m_pNext) {
        if (TXGraphObject* found = findByName(c, name))
            return found;
    }
    return nullptr;
}

TXGraphObject* TXGraphObject::getRoot()
{
    return m_pParent != nullptr ? m_pParent->getRoot() : this;
}

void TXGraphObject::setParent(TXGraphObject* parent)
{
    // Setting the same parent again marks nothing dirty. Otherwise every non-bounds bit goes down
    // the subtree and bounds go both up and down.
    if (parent == m_pParent)
        return;
    m_pParent = parent;
    setDirtyFlags(kAllBits & ~kDirtyBounds, kDownward);
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::addChild(TXGraphObject* child)
{
    if (child == nullptr || child == this || child->m_pParent == this)
        return;
    // A node cannot become a child of its own descendant.
    for (TXGraphObject* a = m_pParent; a != nullptr; a = a->m_pParent) {
        if (a == child)
            return;
    }
    // A child that already has a parent is taken out of that parent's list before it is appended
    // here.
    if (child->m_pParent != nullptr)
        child->m_pParent->removeChild(child);
    child->m_pPrevious = m_pLastChild;
    child->m_pNext = nullptr;
    if (m_pLastChild != nullptr)
        m_pLastChild->m_pNext = child;
    else
        m_pFirstChild = child;
    m_pLastChild = child;
    child->setParent(this);
    setDirtyFlags(kDirtyBounds, kBothWays);
}

bool TXGraphObject::removeChild(TXGraphObject* child)
{
    if (child == nullptr || child->m_pParent != this)
        return false;
    if (child->m_pPrevious != nullptr)
        child->m_pPrevious->m_pNext = child->m_pNext;
    else
        m_pFirstChild = child->m_pNext;
    if (child->m_pNext != nullptr)
        child->m_pNext->m_pPrevious = child->m_pPrevious;
    else
        m_pLastChild = child->m_pPrevious;
    child->m_pNext = child->m_pPrevious = nullptr;
    child->setParent(nullptr);
    setDirtyFlags(kDirtyBounds, kBothWays);
    return true;
}

// The children are unlinked and become roots, but none is destroyed.
void TXGraphObject::removeAllChildren()
{
    TXGraphObject* c = m_pFirstChild;
    m_pFirstChild = m_pLastChild = nullptr;
    while (c != nullptr) {
        TXGraphObject* next = c->m_pNext;
        c->m_pNext = c->m_pPrevious = nullptr;
        c->setParent(nullptr);
        c = next;
    }
    setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::detachFromParent()
{
    if (m_pParent != nullptr)
        m_pParent->removeChild(this);
}

// A return of 0 from fn prunes this node's subtree. The next sibling is saved before recursing, so
// the walk continues even if fn unlinks the current child.
void TXGraphObject::propagate(unsigned char (*fn)(TXGraphObject*, long, long), long a, long b)
{
    if (fn(this, a, b) == 0)
        return;
    TXGraphObject* c = m_pFirstChild;
    while (c != nullptr) {
        TXGraphObject* next = c->m_pNext;
        c->propagate(fn, a, b);
        c = next;
    }
}

void TXGraphObject::setDirtyFlags(unsigned bits, unsigned mode)
{
    m_uDirty |= bits;
    // Downward mode recurses through all descendants. Upward mode only ORs the bits into each
    // ancestor and does not reach siblings.
    if (mode & kDownward) {
        for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext)
            c->setDirtyFlags(bits, kDownward);
    }
    if (!(mode & kUpward))
        return;
    for (TXGraphObject* p = m_pParent; p != nullptr; p = p->m_pParent)
        p->m_uDirty |= bits;
}

void TXGraphObject::setEnabled(bool on)
{
    const bool enabled = isEnabled();
    if (on == enabled)
        return;
    if (on)
        m_uFlags |= kEnabled;
    else
        m_uFlags &= ~kEnabled;
    // A node turning on or off changes its parent's bounds, so the parent is marked dirty both
    // ways.
    if (m_pParent != nullptr)
        m_pParent->setDirtyFlags(kDirtyBounds, kBothWays);
}

void TXGraphObject::setLightingEnabled(bool on, int priority)
{
    // Both states are created together on the first call and start out marked as changed.
    // findLightingState returns the combined one.
    if (m_pOwnLighting == nullptr) {
        m_pOwnLighting = new TXLightingState;
        m_pCombinedLighting = new TXLightingState;
        if (m_pOwnLighting == nullptr || m_pCombinedLighting == nullptr)
            return;
        m_pOwnLighting->changed = 1;
        m_pCombinedLighting->changed = 1;
    }
    const int32_t value = on ? 1 : 0;
    // changed is set only when the value or the priority actually differs.
    if (m_pOwnLighting->enabled != value || m_pOwnLighting->priority != priority) {
        m_pOwnLighting->enabled = value;
        m_pOwnLighting->priority = priority;
        m_pOwnLighting->changed = 1;
    }
}

const TXLightingState* TXGraphObject::findLightingState() const
{
    // The search starts at this node itself and returns the nearest combined state found while
    // walking up.
    for (const TXGraphObject* n = this; n != nullptr; n = n->m_pParent) {
        if (n->m_pCombinedLighting != nullptr)
            return n->m_pCombinedLighting;
    }
    return nullptr;
}

void TXGraphObject::setRenderOrder(short order, unsigned char recursive)
{
    m_iRenderOrder = order;
    if (!recursive)
        return;
    for (TXGraphObject* c = m_pFirstChild; c != nullptr; c = c->m_pNext)
        c->setRenderOrder(order, 1);
}

void TXGraphObject::setRenderOrderFromName()
{
    if (m_pName == nullptr)
        return;
    // The two characters after "_SORT" are read as a number. For example, "Glass_SORT07" gives 7
    // for the whole subtree. The zeroed three-byte buffer keeps the copy terminated, non-digits
    // give 0, and & 0xFF keeps the value within 0 to 255.
    const char* at = std::strstr(m_pName, "_SORT");
    if (at == nullptr)
        return;
    char digits[3] = {};
    std::strncpy(digits, at + 5, 2);
    setRenderOrder(static_cast<short>(std::atoi(digits) & 0xFF), 1);
}

unsigned TXGraphObject::getSize()
{
    // This is the size of the base class alone.
    return sizeof(TXGraphObject);
}

} // namespace tarnex
