#pragma once
// A tree node holding one retained value, its children (retained, each
// knowing its parent) and its parent (not retained).

#include "objects/runtime/CArrayT.h"
#include "objects/runtime/dClass.h"

namespace dCocoa {

class dTreeNode : public dObject {
    D_DECLARE_CLASS(dTreeNode, dObject)

public:
    // Holds `value` (retained) in place of the current one.
    virtual dTreeNode* initWithValue(dObject* value);
    dObject* value() const { return m_pValue; }
    dTreeNode* parent() const { return m_pParent; }

protected:
    dTreeNode() = default;
    void dealloc() override;

private:
    CArrayT<dTreeNode*> m_Children;
    dObject* m_pValue = nullptr;
    dTreeNode* m_pParent = nullptr;
};

} // namespace dCocoa
