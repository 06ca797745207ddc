#pragma once
// A light node: positional (type 0) at its world position, or directional
// (type 1) shining along its local Z axis; set up in a renderer light slot
// by the meshes it shines on.

#include "engine/txmath/TXColor.h"
#include "engine/txscene/TXGraphObject.h"

#include <cstdint>
#include <vector>

namespace tarnex {

class TXLight : public TXGraphObject {
public:
    enum LightType : uint32_t { kPositional = 0, kDirectional = 1 };

    TXLight(TXBaseObject* record, unsigned sceneId);
    unsigned getSize() override { return sizeof(TXLight); }
    // Lights the renderer slot; lights of other types are never set up.
    void setupLight(unsigned slot);

    TXColor diffuse {1, 1, 1, 1};
    TXColor specular {1, 1, 1, 1};
    uint32_t lightType = kPositional;
    TXColor color {1, 1, 1, 1};
};

// Numbered stacks of the lights of a subtree, handed to the meshes of
// another subtree.
class TXLightManager {
public:
    static TXLightManager* createInstance(unsigned char stacks);
    static void destroyInstance();
    static TXLightManager* getInstance() { return s_pInstance; }

    // Collects the light nodes below (and at) root, at most the renderer's
    // number of lights, first found first kept.
    void setupLightStack(TXGraphObject* root, unsigned char stack);
    // Gives the stack's lights to the mesh node and, with `recursive`, to
    // every mesh below it.
    void applyLights(TXGraphObject* node, bool recursive, unsigned char stack);

    size_t getStackCount() const { return m_stacks.size(); }
    const std::vector<class TXLight*>& getStack(size_t i) const { return m_stacks[i].lights; }

private:
    struct Stack {
        std::vector<TXLight*> lights;
        uint8_t capacity = 0;
    };
    explicit TXLightManager(unsigned char stacks)
        : m_stacks(stacks)
    {
    }
    void collect(TXGraphObject* node, Stack& stack);

    static TXLightManager* s_pInstance;
    std::vector<Stack> m_stacks;
};

} // namespace tarnex
