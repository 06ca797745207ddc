/*
 * Helpers for the board scene: building multi-pass materials, attaching them to one node or to
 * every mesh in a subtree, finding nodes by name or numbered name, and switching enable and
 * lighting. Null nodes, materials or names make these do nothing or return null.
 */
#include "board/scene/BoardSceneUtil.h"

#include <cstdio>

namespace BoardScene {

using tarnex::TXGraphObject;
using tarnex::TXMaterial;

TXMaterial* makeMaterial(TXMaterial::MergeMode mode,
    std::initializer_list<std::initializer_list<tarnex::TXMaterialProperty*>> passes)
{
    // The passes are added in list order and each pass adds its properties in order. The final
    // addRef is the caller's reference.
    auto* material = new TXMaterial(mode);
    for (const auto& properties : passes) {
        auto* pass = new TXMaterial::Pass;
        for (tarnex::TXMaterialProperty* property : properties)
            pass->addProperty(property);
        material->addPass(pass);
    }
    material->addRef();
    return material;
}

void attach(TXGraphObject* node, TXMaterial* material)
{
    if (node != nullptr && material != nullptr)
        node->addModifierMaterial(material);
}

void pushOverMeshes(TXGraphObject* node, TXMaterial* material)
{
    if (node == nullptr || material == nullptr)
        return;
    // Works depth-first and handles the node before its children, so every mesh in the subtree
    // gets the same material.
    if (node->getNodeType() == TXGraphObject::kMesh)
        node->addModifierMaterial(material);
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        pushOverMeshes(c, material);
}

TXGraphObject* find(TXGraphObject* root, const char* name)
{
    if (root == nullptr || name == nullptr)
        return nullptr;
    return TXGraphObject::findByName(root, name);
}

TXGraphObject* findNumbered(TXGraphObject* root, const char* prefix, int number)
{
    char name[64];
    // %02i pads to two digits: "card" with 7 gives "card07", while 123 gives "card123". Names
    // longer than 63 characters are cut by snprintf.
    std::snprintf(name, sizeof name, "%s%02i", prefix, number);
    return find(root, name);
}

void enable(TXGraphObject* node, bool on)
{
    // setEnabled is called only when the state actually changes.
    if (node != nullptr && node->isEnabled() != on)
        node->setEnabled(on);
}

void lightingOn(TXGraphObject* node)
{
    if (node == nullptr)
        return;
    node->setLightingEnabled(true, 1);
    node->setDirtyFlags(TXGraphObject::kDirtyLighting, TXGraphObject::kDownward);
}

} // namespace BoardScene
