#pragma once
// The SDK's public facade: its life cycle, components by id or id prefix,
// and the server configuration.

#include <memory>
#include <string>
#include <vector>

class KorrinComponent;

class KorrinBase {
public:
    static void setupKorrin();
    static void teardownKorrin();
    // No state check: a late registration catches up with the others.
    static void registerComponent(
        std::shared_ptr<KorrinComponent> component, const std::string& id);
    // Null when the core is not active (states 1, 2 and 4).
    static std::shared_ptr<KorrinComponent> getComponent(const std::string& id);
    // Every component for the empty prefix (in no defined order), else those
    // whose ids begin with the prefix, in registration order.
    static std::vector<std::shared_ptr<KorrinComponent>> getComponentList(
        const std::string& prefix);
    // 0 when there is no core.
    static int getConfiguration();
    // For testing against other servers only; announced by a banner.
    static void restartWithConfiguration(int configuration);
    // "int", "stage", "live", "custom"; "unknown" for any other value.
    static std::string configurationToName(int configuration);
    // The exact (case-sensitive) name's value; 0 for any other text.
    static int configurationFromName(const std::string& name);
};
