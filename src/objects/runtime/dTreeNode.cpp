/*
 * Manages the node's retained value and its references to its children.
 */
#include "objects/runtime/dTreeNode.h"

namespace dCocoa {

D_IMPLEMENT_CLASS(dTreeNode, "dTreeNode", dObject)

dTreeNode* dTreeNode::initWithValue(dObject* value)
{
    dObject::init();
    // Setting the same value again skips the retain and release, so a value owned only by this
    // node is not freed.
    if (value == m_pValue) {
        return this;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (m_pValue != nullptr) {
        m_pValue->release();
    }
    m_pValue = value;
    return this;
}

void dTreeNode::dealloc()
{
    if (m_pValue != nullptr) {
        m_pValue->release();
        m_pValue = nullptr;
    }
    // Children are detached from the end. Each back-pointer is cleared before the release, so a
    // surviving child does not point at the freed parent.
    while (m_Children.count() > 0) {
        dTreeNode* child = m_Children.itemAtIndex(m_Children.count() - 1);
        m_Children.removeObjectAtIndex(m_Children.count() - 1);
        child->m_pParent = nullptr;
        child->release();
    }
    dObject::dealloc();
}

} // namespace dCocoa
