#pragma once
// Display helpers shared by the game flow, the loader and the screens: money
// amounts as text in the rule set's style, localised strings copied into fixed
// buffers, the statics of the network override (Utils.cpp), and the engine
// helpers: modifier materials on nodes, a camera made from a node of a board
// model, the shared 3-D particle system and the bitmap-font handles
// (Utils_engine.cpp). Main thread only.

#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {
class TXBitmapFont;
class TXGraphics;
class TXGraphObject;
class TXMaterial;
class TXParticleSystem;
class TXSceneGraph;
} // namespace tarnex

class Utils {
public:
    // String ids of the money formats: a plain amount, thousands ("k") and
    // millions ("m"), each with and without the currency sign.
    enum MoneyFormat : uint32_t {
        kMoneyPlain = 0xD0FCC035,
        kMoneyPlainBare = 0xA629459A,
        kMoneyThousands = 0x172B6881,
        kMoneyThousandsBare = 0x1A176207,
        kMoneyGrouped = 0x5B016A61,
        kMoneyGroupedBare = 0x5A7819BF,
        kMoneyMillions = 0xB262CF54,
        kMoneyMillionsBare = 0x7F134663,
    };

    static void startup();
    // Deletes the shared particle system.
    static void shutdown();

    // Makes the shared particle system for the scene graph (room for 1024
    // particles, 64 effect definitions, effects started by id, no depth
    // writes); a system made earlier is deleted first.
    static void initParticleSystem(tarnex::TXGraphics* graphics, tarnex::TXSceneGraph* scene);

    // Appends `material` (one more reference) to the node's modifier
    // materials, unless `onlyMeshes` is set and the node is not a mesh.
    // False only for a null node or material.
    static bool pushModifierMaterial(
        tarnex::TXGraphObject* node, tarnex::TXMaterial* material, bool onlyMeshes);
    // The same, with the node's own material pushed first (when it has one) so
    // that `material` is drawn over it.
    static bool pushModifierMaterialOverBase(
        tarnex::TXGraphObject* node, tarnex::TXMaterial* material, bool onlyMeshes);

    // Points the camera node called `name` under `root` at the ground (the
    // plane y = 0) along its turned frame, at its own height from the ground.
    // Nothing happens when there is no such node or it is not a camera.
    static void addCameraFromRoot(tarnex::TXGraphObject* root, const char* name);

    // Copies the localised text of `id` (at most `capacity` units, always
    // terminated) with every '|' turned into a line feed. An unknown id or no
    // string packs give an empty text.
    static void getString(uint32_t id, char16_t* out, int capacity);

    // Writes `amount` as money text into `out` (at most `capacity` units,
    // terminated): the plain style shortens amounts from 10 000 to tenths of
    // thousands; the thousands style (the rule set's currency flag) counts in
    // thousands and millions. `withSign` picks the format with the currency.
    static void convertCashToString(
        int amount, char16_t* out, int capacity, bool thousandsStyle, bool withSign);
    // The number part of the money text and the string id of its format.
    static uint32_t moneyNumberText(int amount, bool thousandsStyle, bool withSign, char out[32]);

    // Null until initParticleSystem.
    static tarnex::TXParticleSystem* s_pParticleSystem;
    // Empty until a font is given to them; each releases its font at exit.
    static TXSmartPointer<tarnex::TXBitmapFont> s_spFontMain;
    static TXSmartPointer<tarnex::TXBitmapFont> s_spFontMainS;
    static TXSmartPointer<tarnex::TXBitmapFont> s_spFontDark;

    static uint8_t s_networkOverriding; // a network override is in force
    static uint8_t s_overrideCallIsValid; // board calls made now belong to the override
};
