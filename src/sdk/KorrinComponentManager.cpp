/*
 * Keeps components in an id-keyed map plus a list of ids in registration order, both behind one
 * mutex, and runs each life-cycle pass over a copy in that order or its reverse. The stage stored
 * after each pass records how far the components have gone. A component registered late is stepped
 * through the passes it missed, and one that replaces an id first has the old holder stepped back
 * out.
 */
#include "sdk/KorrinComponentManager.h"

#include "sdk/ComponentRegistrar.h"
#include "sdk/KorrinComponent.h"
#include "sdk/KorrinLog.h"

#include <algorithm>

bool KorrinComponentManager::validId(const std::string& id) const
{
    // An empty id is the only one rejected.
    if (!id.empty())
        return true;
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelFatal, this, "Cannot register component without valid componentId");
    return false;
}

void KorrinComponentManager::registerComponent(
    std::shared_ptr<KorrinComponent> component, const std::string& id)
{
    if (!validId(id))
        return;
    KorrinLog* log = KorrinLog::getComponent();
    if (component == nullptr) {
        log->write(KorrinLog::kLevelFatal, this, "Try to register invalid component with id: %s",
            id.c_str());
        return;
    }
    std::shared_ptr<KorrinComponent> replaced;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_components.find(id);
        // Replacing keeps the id's original place in the order list; only new ids are appended.
        if (found != m_components.end())
            replaced = found->second;
        else
            m_componentIds.push_back(id);
        m_components[id] = component;
    }
    log->write(KorrinLog::kLevelInfo, this,
        replaced != nullptr ? "Register module(overwrite): %s" : "Register module: %s", id.c_str());
    // Runs after the lock is released, so the components' steps may call back into the manager.
    catchUp(replaced, component);
}

void KorrinComponentManager::catchUp(const std::shared_ptr<KorrinComponent>& replaced,
    const std::shared_ptr<KorrinComponent>& added) const
{
    // Steps the replaced component back down to nothing and the added one up to the current stage.
    // At suspended, the old one gets resume, cleanup and teardown and the new one setup, restore
    // and suspend; at set up, only teardown and setup; at none, nothing happens.
    const int stage = this->stage();
    if (stage == kStageNone)
        return;
    if (replaced != nullptr) {
        if (stage == kStageSuspended)
            replaced->resume();
        if (stage == kStageRestored || stage == kStageSuspended)
            replaced->cleanup();
        replaced->teardown();
    }
    added->setup();
    if (stage == kStageRestored || stage == kStageSuspended)
        added->restore();
    if (stage == kStageSuspended)
        added->suspend();
}

void KorrinComponentManager::registerComponentClass(
    const std::string& className, const std::string& id)
{
    if (!validId(id))
        return;
    // A null result from the class lookup is logged, and nothing is registered.
    std::shared_ptr<KorrinComponent> component = Korrin::BaseInternal::createComponent(className);
    if (component == nullptr) {
        KorrinLog::getComponent()->write(
            KorrinLog::kLevelFatal, this, "Cannot find class with name %s", className.c_str());
        return;
    }
    registerComponent(std::move(component), id);
}

std::shared_ptr<KorrinComponent> KorrinComponentManager::getComponent(const std::string& id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_components.find(id);
    return found != m_components.end() ? found->second : nullptr;
}

std::vector<std::shared_ptr<KorrinComponent>> KorrinComponentManager::getComponentList(
    const std::string& prefix) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::shared_ptr<KorrinComponent>> list;
    if (prefix.empty()) {
        // The empty prefix walks the map, not the order list.
        for (const auto& entry : m_components)
            list.push_back(entry.second);
        return list;
    }
    for (const std::string& id : m_componentIds) {
        // True when the id begins with the prefix: "com.qorv." matches "com.qorv.korrin.x" but not
        // the shorter "com.".
        if (id.compare(0, prefix.size(), prefix) == 0)
            list.push_back(m_components.at(id));
    }
    return list;
}

std::vector<std::string> KorrinComponentManager::componentIds() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_componentIds;
}

// A copy, so that a pass is not disturbed by what its components register.
std::vector<std::shared_ptr<KorrinComponent>> KorrinComponentManager::inOrder(bool reverse) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::shared_ptr<KorrinComponent>> components;
    for (const std::string& id : m_componentIds)
        components.push_back(m_components.at(id));
    if (reverse)
        std::reverse(components.begin(), components.end());
    return components;
}

void KorrinComponentManager::setup()
{
    for (const auto& component : inOrder(false))
        component->setup();
    // The stage is stored only after every component has run the step.
    m_stage.store(kStageSetUp);
}

void KorrinComponentManager::restore()
{
    for (const auto& component : inOrder(false))
        component->restore();
    m_stage.store(kStageRestored);
}

void KorrinComponentManager::resume()
{
    for (const auto& component : inOrder(false))
        component->resume();
    m_stage.store(kStageRestored);
}

void KorrinComponentManager::suspend()
{
    for (const auto& component : inOrder(true))
        component->suspend();
    m_stage.store(kStageSuspended);
}

void KorrinComponentManager::cleanup()
{
    for (const auto& component : inOrder(true))
        component->cleanup();
    // After cleanup the stage is set up, so a component registered between cleanup and teardown
    // gets setup alone.
    m_stage.store(kStageSetUp);
}

void KorrinComponentManager::teardown()
{
    for (const auto& component : inOrder(true))
        component->teardown();
    m_stage.store(kStageNone);
}
