#pragma once
// Materials the board's scene objects lay over their models.

#include "engine/txmaterial/TXMaterial.h"

#include <initializer_list>

namespace tarnex {
class TXGraphObject;
class TXMaterialProperty;
} // namespace tarnex

namespace SceneMaterials {

// A material applied around every pass of the materials before it, with one
// pass of `properties` (the material owns them). Nobody holds it yet.
tarnex::TXMaterial* makeOverlay(std::initializer_list<tarnex::TXMaterialProperty*> properties);

// Appends `material` to the modifiers of every mesh at or below `node` (modifier
// materials act on the node drawn, so a model's group node would not show it).
void attachToMeshes(tarnex::TXGraphObject* node, tarnex::TXMaterial* material);

} // namespace SceneMaterials
