/*
 * Builds one-pass materials from lists of properties and walks a node tree depth-first, adding a
 * material as a modifier on each mesh node, so a material given to a model's group node still
 * reaches the meshes that are drawn.
 */
#include "board/scene/SceneMaterials.h"

#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXGraphObject.h"

using tarnex::TXGraphObject;
using tarnex::TXMaterial;

namespace SceneMaterials {

TXMaterial* makeOverlay(std::initializer_list<tarnex::TXMaterialProperty*> properties)
{
    auto* pass = new TXMaterial::Pass;
    for (tarnex::TXMaterialProperty* property : properties)
        pass->addProperty(property);
    auto* material = new TXMaterial(TXMaterial::kApplyToAll);
    material->addPass(pass);
    return material;
}

void attachToMeshes(TXGraphObject* node, TXMaterial* material)
{
    if (node == nullptr || material == nullptr)
        return;
    if (node->getNodeType() == TXGraphObject::kMesh)
        node->addModifierMaterial(material);
    // Recurses into every child, mesh or not, so meshes nested under group nodes are reached too.
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        attachToMeshes(c, material);
}

} // namespace SceneMaterials
