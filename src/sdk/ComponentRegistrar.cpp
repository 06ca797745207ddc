/*
 * Registers feature components with the core's component manager and builds them by class name,
 * both from one static list. createComponent scans the list for a matching class name, and
 * registerFeatureComponents walks it in order, creating a registrar for each entry.
 */
#include "sdk/ComponentRegistrar.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponent.h"
#include "sdk/KorrinComponentManager.h"

#include <vector>

namespace Korrin::BaseInternal {

namespace {

struct FeatureComponent {
    const char* componentId;
    const char* className;
    // Factory that returns a new object of the class.
    std::shared_ptr<KorrinComponent> (*create)();
};

// The feature components in registration order; none has landed yet.
const std::vector<FeatureComponent>& FeatureComponents()
{
    // The list is empty, so createComponent returns null for every name and
    // registerFeatureComponents registers nothing.
    static const std::vector<FeatureComponent> components;
    return components;
}

} // namespace

ComponentRegistrar::ComponentRegistrar(const std::string& componentId, const std::string& className)
{
    // Without a core instance, the registration is skipped without any error.
    if (const std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance())
        core->componentManager()->registerComponentClass(className, componentId);
}

std::shared_ptr<KorrinComponent> createComponent(const std::string& className)
{
    for (const FeatureComponent& feature : FeatureComponents()) {
        if (className == feature.className)
            return feature.create();
    }
    return nullptr;
}

void registerFeatureComponents()
{
    for (const FeatureComponent& feature : FeatureComponents())
        ComponentRegistrar registrar(feature.componentId, feature.className);
}

} // namespace Korrin::BaseInternal
