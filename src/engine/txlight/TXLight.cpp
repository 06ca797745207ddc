/*
 * Builds light nodes from light-source records and pushes them into renderer light slots. The
 * manager is a singleton holding numbered stacks. setupLightStack walks a subtree depth-first,
 * parent before children, and fills a stack with light nodes up to the renderer's light count.
 * applyLights then walks another subtree and hands that stack's current contents to each mesh
 * node. The stack must therefore be set up before it is applied, and refilling it replaces what
 * later calls hand out.
 */
#include "engine/txlight/TXLight.h"

#include "engine/txmesh/TXMesh.h"
#include "engine/txmodel/TXLightSource.h"
#include "engine/txrender/TXRenderer.h"

namespace tarnex {

TXLightManager* TXLightManager::s_pInstance = nullptr;

TXLight::TXLight(TXBaseObject* record, unsigned sceneId)
    : TXGraphObject(record, sceneId)
{
    // The node type is what collect tests to recognise lights, so it is set whatever the record
    // is.
    setNodeType(kLight);
    // A null record, or a record of another kind, keeps the defaults: white colours and a
    // positional light.
    if (record != nullptr && record->WhichObject() == TXRecord::kLight) {
        const auto* source = static_cast<const TXLightSource*>(record);
        color = source->color;
        // The record's single colour feeds diffuse, specular and color alike.
        diffuse = source->color;
        specular = source->color;
        lightType = source->lightType;
    }
}

void TXLight::setupLight(unsigned slot)
{
    TXRenderer* r = TXRenderer::s_pInstance;
    // With no renderer, or a type other than 0 or 1, nothing is touched and the slot stays as it
    // was.
    if (r == nullptr || (lightType != kPositional && lightType != kDirectional))
        return;
    const float* m = m_worldMatrix.m;
    // A directional light uses the negated third column of the world matrix (its local Z axis)
    // with w 0. A positional light uses the translation column with w 1. With an identity matrix a
    // directional light gives (0, 0, -1, 0) and a positional one gives (0, 0, 0, 1).
    const float position[4]
        = {lightType == kDirectional ? -m[8] : m[12], lightType == kDirectional ? -m[9] : m[13],
            lightType == kDirectional ? -m[10] : m[14], lightType == kDirectional ? 0.0f : 1.0f};
    // Ambient is always zero, so only diffuse and specular light comes from these slots.
    const float ambient[4] = {0, 0, 0, 0};
    r->enableLight(slot);
    r->setLightParams(slot, TXRendererDefs::kLightAmbient, ambient);
    r->setLightParams(slot, TXRendererDefs::kLightPosition, position);
    r->setLightParams(slot, TXRendererDefs::kLightDiffuse, diffuse.data());
    r->setLightParams(slot, TXRendererDefs::kLightSpecular, specular.data());
}

TXLightManager* TXLightManager::createInstance(unsigned char stacks)
{
    // Any earlier instance is deleted first, and pointers to it become invalid.
    destroyInstance();
    s_pInstance = new TXLightManager(stacks);
    return s_pInstance;
}

void TXLightManager::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void TXLightManager::collect(TXGraphObject* node, Stack& stack)
{
    // Once the stack is full, further lights are skipped but the walk still visits every node.
    // With a capacity of 2 and lights A, B, C in walk order, only A and B are kept.
    if (node->getNodeType() == TXGraphObject::kLight && stack.lights.size() < stack.capacity)
        stack.lights.push_back(static_cast<TXLight*>(node));
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        collect(c, stack);
}

void TXLightManager::setupLightStack(TXGraphObject* root, unsigned char stack)
{
    // An out-of-range stack number is ignored and nothing is cleared.
    if (stack >= m_stacks.size())
        return;
    Stack& s = m_stacks[stack];
    // Clearing first means each call replaces the stack rather than appending to it.
    s.lights.clear();
    TXRenderer* r = TXRenderer::s_pInstance;
    // Without a renderer the capacity is 0, so the stack stays empty.
    s.capacity = static_cast<uint8_t>(r != nullptr ? r->getMaxLights() : 0);
    if (root != nullptr)
        collect(root, s);
}

void TXLightManager::applyLights(TXGraphObject* node, bool recursive, unsigned char stack)
{
    if (node == nullptr || stack >= m_stacks.size())
        return;
    const Stack& s = m_stacks[stack];
    // Only mesh nodes receive lights; other nodes are skipped, but with recursive set their
    // children are still visited.
    if (node->getNodeType() == TXGraphObject::kMesh)
        static_cast<TXMesh*>(node)->setLights(
            const_cast<TXLight**>(s.lights.data()), static_cast<int>(s.lights.size()));
    if (!recursive)
        return;
    // The whole subtree gets the stack asked for.
    for (TXGraphObject* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling())
        applyLights(c, true, stack);
}

} // namespace tarnex
