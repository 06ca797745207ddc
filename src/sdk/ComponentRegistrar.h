#pragma once
// The feature components (tracking, push, in-app messages, cross-promotion)
// register after the built-ins, by id and class name, from one explicit
// list in registration order: registrars spread over files would have no
// defined order. Each feature adds its line to the list in
// ComponentRegistrar.cpp when it lands.

#include <memory>
#include <string>

class KorrinComponent;

namespace Korrin::BaseInternal {

// Fetches the core and registers a new object of the named class under the id.
class ComponentRegistrar {
public:
    ComponentRegistrar(const std::string& componentId, const std::string& className);
};

// A new object of the feature class of that name; null when there is none.
std::shared_ptr<KorrinComponent> createComponent(const std::string& className);
// Registers every entry of the list, in order (the core does it once it is built).
void registerFeatureComponents();

} // namespace Korrin::BaseInternal
