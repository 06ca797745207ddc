/*
 * Owns the process-wide core. It creates the core on first request, reads the server configuration
 * from the main bundle's info dictionary, builds and registers the built-in components, and
 * destroys the core for good. The instance pointer and the destroyed flag are guarded by one
 * mutex, which is not held while a core is built. Test hooks replace or clear the instance.
 */
#include "sdk/KorrinBaseCore.h"

#include "sdk/ComponentRegistrar.h"
#include "sdk/KorrinApplicationEnvironmentImpl.h"
#include "sdk/KorrinApplicationLifeCycleImpl.h"
#include "sdk/KorrinBase.h"
#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinLogImpl.h"
#include "sdk/KorrinNetworkImpl.h"
#include "sdk/KorrinOperationalTelemetryDispatchImpl.h"
#include "sdk/KorrinPersistenceServiceImpl.h"
#include "sdk/KorrinTessaroEnvironmentImpl.h"
#include "sdk/KorrinTessaroIdManagerImpl.h"
#include "sdk/KorrinTessaroNetworkImpl.h"
#include "sdk/foundation/Bundle.h"
#include "sdk/foundation/MainQueue.h"

#include <mutex>

#ifndef KORRIN_BUILD_DATE
// Fallback text used when the build does not define the date stamp.
#define KORRIN_BUILD_DATE "unknown"
#define KORRIN_BUILD_TIME "unknown"
#endif

namespace {

constexpr char kClassName[] = "KorrinBaseCore";

std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}

// The process-wide core; never destroyed at exit (components unhook from
// the notification centre when they go, which must outlive them).
std::shared_ptr<KorrinBaseCore>& Instance()
{
    static auto* instance = new std::shared_ptr<KorrinBaseCore>();
    return *instance;
}

// Set by destroy and cleared by the test hooks; it is read and written only under InstanceLock.
bool g_Destroyed = false;

} // namespace

std::shared_ptr<KorrinBaseCore> KorrinBaseCore::getInstance()
{
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // Once the core is destroyed, no new one is built until a test hook clears the flag.
        if (g_Destroyed)
            return nullptr;
        if (Instance() != nullptr)
            return Instance();
    }
    // The lock is released for the build, so calls made during initialize can take it again.
    KorrinLog* log = KorrinLog::getComponent();
    log->writeWithTitle(KorrinLog::kLevelInfo, "KORRIN", "KORRIN VERSION %s (Build %s)",
        KORRIN_RELEASE_VERSION, KORRIN_SDK_VERSION);
    log->writeWithTitle(KorrinLog::kLevelInfo, "KORRIN", "BUILD DATE: %s, %s", KORRIN_BUILD_DATE,
        KORRIN_BUILD_TIME);
    std::shared_ptr<KorrinBaseCore> core(new KorrinBaseCore());
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // The core is published before initialize, so a getInstance call made while the built-ins
        // or feature components are created returns this core instead of building another.
        Instance() = core;
    }
    core->initialize();
    Korrin::BaseInternal::registerFeatureComponents();
    return core;
}

void KorrinBaseCore::injectMock(std::shared_ptr<KorrinBaseCore> core)
{
    std::lock_guard<std::mutex> guard(InstanceLock());
    Instance() = std::move(core);
    g_Destroyed = false;
}

void KorrinBaseCore::revive()
{
    std::shared_ptr<KorrinBaseCore> dropped;
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // The old core is released when dropped leaves scope, after the lock is freed, so its
        // destruction can itself call getInstance.
        dropped.swap(Instance());
        g_Destroyed = false;
    }
}

void KorrinBaseCore::initialize()
{
    m_state.store(kStateCreated);
    loadConfiguration();
    m_componentManager = std::make_shared<KorrinComponentManager>();
    // shared_from_this works here because getInstance already owns the core through a shared_ptr
    // before initialize runs.
    KorrinLogImpl::shared()->connectToCore(shared_from_this());
    registerBuiltIns();
}

void KorrinBaseCore::loadConfiguration()
{
    const Korrin::Foundation::Value value
        = Korrin::Foundation::Bundle::objectForInfoDictionaryKey("KorrinConfiguration");
    int configuration = kKorrinConfigurationUnknown;
    // A missing, non-text or empty value leaves the configuration unknown, which the range check
    // below turns into live.
    if (value.isText() && !value.text().empty())
        configuration = KorrinBase::configurationFromName(value.text());
    // Only int, stage and live are accepted here; "custom" in the info dictionary is warned about
    // and replaced by live, though restartWithConfiguration accepts it.
    if (configuration < kKorrinConfigurationInt || configuration > kKorrinConfigurationLive) {
        KorrinLog::getComponent()->writeFromClass(KorrinLog::kLevelWarn, kClassName,
            "Cannot find valid KorrinConfiguration from main info plist");
        configuration = kKorrinConfigurationLive;
    }
    m_configuration.store(configuration);
}

// Creates the built-ins (the life cycle first, so that it observes the
// application from now on) and registers them in their fixed order; the
// manager is at stage 0, so no life-cycle step runs.
void KorrinBaseCore::registerBuiltIns()
{
    const std::shared_ptr<KorrinBaseCore> self = shared_from_this();
    m_applicationLifecycle = std::make_shared<KorrinApplicationLifeCycleImpl>(self);
    m_applicationEnvironment = KorrinApplicationEnvironmentImpl::create(self);
    m_persistenceService = std::make_shared<KorrinPersistenceServiceImpl>();
    auto network = KorrinNetworkImpl::create(KorrinNetworkImpl::defaultOptions());
    auto tessaroEnvironment = std::make_shared<KorrinTessaroEnvironmentImpl>(self);
    auto tessaroNetwork = std::make_shared<KorrinTessaroNetworkImpl>();
    auto tessaroIdManager = std::make_shared<KorrinTessaroIdManagerImpl>();
    auto telemetryDispatch = std::make_shared<KorrinOperationalTelemetryDispatchImpl>();

    KorrinComponentManager& manager = *m_componentManager;
    // This is the order of every forward pass, reversed for suspend, cleanup and teardown: the
    // environment is set up first and torn down last.
    manager.registerComponent(
        m_applicationEnvironment, KorrinApplicationEnvironmentImpl::kComponentId);
    manager.registerComponent(KorrinLogImpl::shared(), KorrinLogImpl::kComponentId);
    manager.registerComponent(m_applicationLifecycle, KorrinApplicationLifeCycleImpl::kComponentId);
    manager.registerComponent(m_persistenceService, KorrinPersistenceServiceImpl::kComponentId);
    manager.registerComponent(network, KorrinNetworkImpl::kComponentId);
    manager.registerComponent(tessaroIdManager, KorrinTessaroIdManagerImpl::kComponentId);
    manager.registerComponent(tessaroEnvironment, KorrinTessaroEnvironmentImpl::kComponentId);
    manager.registerComponent(tessaroNetwork, KorrinTessaroNetworkImpl::kComponentId);
    manager.registerComponent(
        telemetryDispatch, KorrinOperationalTelemetryDispatchImpl::kComponentId);
}

std::shared_ptr<KorrinApplicationEnvironment> KorrinBaseCore::applicationEnvironment() const
{
    return m_applicationEnvironment;
}

std::shared_ptr<KorrinApplicationLifeCycle> KorrinBaseCore::applicationLifecycle() const
{
    return m_applicationLifecycle;
}

void KorrinBaseCore::destroy()
{
    KorrinLog::getComponent()->writeFromClass(KorrinLog::kLevelInfo, kClassName, "KORRIN DESTROY");
    // Keeps this core alive while the instance pointer is reset.
    const std::shared_ptr<KorrinBaseCore> self = shared_from_this();
    {
        std::lock_guard<std::mutex> guard(InstanceLock());
        // An injected core other than this one stays installed, but the flag is set either way, so
        // getInstance returns null.
        if (Instance() == self)
            Instance().reset();
        g_Destroyed = true;
    }
    // The log stops referring to the core before the queued main-thread work is discarded.
    KorrinLogImpl::shared()->disconnectFromCore();
    // Work queued for the main thread belongs to the core's components.
    Korrin::Foundation::MainQueue::discard();
}
