#pragma once
// Small helpers of the board's scene half: references held in raw members,
// material building and attaching materials to nodes.

#include "engine/txmaterial/TXMaterial.h"
#include "engine/txmaterial/TXMaterialProperty.h"
#include "engine/txscene/TXGraphObject.h"
#include "engine/txutility/TXRefObject.h"

#include <initializer_list>

namespace BoardScene {

// Replaces the reference `slot` holds with one on `object` (null clears).
template <typename T> void hold(T*& slot, T* object)
{
    if (object != nullptr)
        object->addRef();
    if (slot != nullptr)
        slot->release();
    slot = object;
}

// A new material with one pass per list of properties (the material owns
// them); its one reference belongs to the caller.
tarnex::TXMaterial* makeMaterial(tarnex::TXMaterial::MergeMode mode,
    std::initializer_list<std::initializer_list<tarnex::TXMaterialProperty*>> passes);

// Appends `material` to the node's modifier list (the list takes a
// reference); a null node or material changes nothing.
void attach(tarnex::TXGraphObject* node, tarnex::TXMaterial* material);
// Attaches `material` to every mesh at or below `node`.
void pushOverMeshes(tarnex::TXGraphObject* node, tarnex::TXMaterial* material);
// Finds `name` below `root` (null root or name: null).
tarnex::TXGraphObject* find(tarnex::TXGraphObject* root, const char* name);
// Finds prefix + number printed with at least two digits ("card07").
tarnex::TXGraphObject* findNumbered(tarnex::TXGraphObject* root, const char* prefix, int number);
// Enables or disables a node (null: nothing).
void enable(tarnex::TXGraphObject* node, bool on);
// Gives the node a lighting state with lighting and its apply flag on.
void lightingOn(tarnex::TXGraphObject* node);

} // namespace BoardScene
