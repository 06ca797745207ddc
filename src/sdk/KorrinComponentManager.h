#pragma once
// Keeps the components by id in first-registration order and runs the
// life-cycle passes over them. A component registered late (the manager past
// stage 0) catches up: it ends at the same stage as the others, and a
// component it replaces is wound down first. Lookups may come from any
// thread; registrations and passes run on the main thread.

#include "sdk/KorrinLogSource.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KorrinComponent;

class KorrinComponentManager final : public KorrinLogSource {
public:
    enum Stage { kStageNone = 0, kStageSetUp = 1, kStageRestored = 2, kStageSuspended = 3 };

    // An id already registered keeps its place; the new object replaces the old.
    void registerComponent(std::shared_ptr<KorrinComponent> component, const std::string& id);
    // Creates the class of that name from the feature list and registers it.
    void registerComponentClass(const std::string& className, const std::string& id);
    std::shared_ptr<KorrinComponent> getComponent(const std::string& id) const;
    // See KorrinBase::getComponentList.
    std::vector<std::shared_ptr<KorrinComponent>> getComponentList(const std::string& prefix) const;
    std::vector<std::string> componentIds() const;
    int stage() const { return m_stage.load(); }

    // Forward passes (registration order), then stage 1, 2 and 2.
    void setup();
    void restore();
    void resume();
    // Backward passes (reverse order), then stage 3, 1 and 0.
    void suspend();
    void cleanup();
    void teardown();

    std::string getLogSourceTitle() const override { return "Component"; }

private:
    bool validId(const std::string& id) const;
    std::vector<std::shared_ptr<KorrinComponent>> inOrder(bool reverse) const;
    void catchUp(const std::shared_ptr<KorrinComponent>& replaced,
        const std::shared_ptr<KorrinComponent>& added) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::shared_ptr<KorrinComponent>> m_components;
    std::vector<std::string> m_componentIds;
    std::atomic<int> m_stage {kStageNone};
};
