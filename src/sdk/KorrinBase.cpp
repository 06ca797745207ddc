/*
 * Static entry points that each fetch the process-wide core and forward to it or to its component
 * manager. Lookups go through activeValidate, so they return nothing outside the active states,
 * while registration does not check the state. Configuration names come from one table indexed by
 * the configuration value.
 */
#include "sdk/KorrinBase.h"

#include "sdk/KorrinBaseCore.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinLog.h"

namespace {

// The index is the configuration value, so this order must match the configuration constants.
constexpr const char* kConfigurationNames[] = {"unknown", "int", "stage", "live", "custom"};

} // namespace

void KorrinBase::setupKorrin()
{
    // Once the core is destroyed, getInstance returns null and setup and teardown do nothing.
    if (const auto core = KorrinBaseCore::getInstance())
        core->setup();
}

void KorrinBase::teardownKorrin()
{
    if (const auto core = KorrinBaseCore::getInstance())
        core->teardown();
}

void KorrinBase::registerComponent(
    std::shared_ptr<KorrinComponent> component, const std::string& id)
{
    if (const auto core = KorrinBaseCore::getInstance())
        core->componentManager()->registerComponent(std::move(component), id);
}

std::shared_ptr<KorrinComponent> KorrinBase::getComponent(const std::string& id)
{
    const auto core = KorrinBaseCore::getInstance();
    // activeValidate writes a fatal message and returns null when the core is not active.
    const auto active = core != nullptr ? core->activeValidate() : nullptr;
    return active != nullptr ? active->componentManager()->getComponent(id) : nullptr;
}

std::vector<std::shared_ptr<KorrinComponent>> KorrinBase::getComponentList(
    const std::string& prefix)
{
    const auto core = KorrinBaseCore::getInstance();
    const auto active = core != nullptr ? core->activeValidate() : nullptr;
    if (active == nullptr)
        return {};
    return active->componentManager()->getComponentList(prefix);
}

int KorrinBase::getConfiguration()
{
    const auto core = KorrinBaseCore::getInstance();
    return core != nullptr ? core->configuration() : kKorrinConfigurationUnknown;
}

void KorrinBase::restartWithConfiguration(int configuration)
{
    KorrinLog* log = KorrinLog::getComponent();
    // Seventy '>' characters, written above and below the warning.
    const std::string arrows(70, '>');
    log->write(KorrinLog::kLevelError, "%s", arrows.c_str());
    log->write(KorrinLog::kLevelError, " ");
    log->write(KorrinLog::kLevelError, " ");
    log->write(KorrinLog::kLevelError,
        "restartWithConfiguration should not be used in an integration. This function is for QA "
        "testing purposes.");
    log->write(KorrinLog::kLevelError, " ");
    log->write(KorrinLog::kLevelError, " ");
    log->write(KorrinLog::kLevelError, "%s", arrows.c_str());
    const auto core = KorrinBaseCore::getInstance();
    if (const auto active = core != nullptr ? core->activeValidate() : nullptr)
        active->restartWithConfiguration(configuration);
}

std::string KorrinBase::configurationToName(int configuration)
{
    // Values outside int..custom, such as 0 or 7, map to "unknown".
    if (configuration < kKorrinConfigurationInt || configuration > kKorrinConfigurationCustom)
        return kConfigurationNames[kKorrinConfigurationUnknown];
    return kConfigurationNames[configuration];
}

int KorrinBase::configurationFromName(const std::string& name)
{
    // The loop starts past "unknown", so that name and any mismatch, such as "Live", fall through
    // to 0.
    for (int value = kKorrinConfigurationInt; value <= kKorrinConfigurationCustom; ++value) {
        if (name == kConfigurationNames[value])
            return value;
    }
    return kKorrinConfigurationUnknown;
}
