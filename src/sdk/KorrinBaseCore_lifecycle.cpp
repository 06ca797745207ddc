// The core's state machine: what each life-cycle event does in each state.
// Misuse writes a fatal-level message and changes nothing.
#include "sdk/KorrinBaseCore.h"

#include "sdk/KorrinComponentManager.h"
#include "sdk/KorrinConstants.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/NotificationCenter.h"

namespace {

constexpr char kClassName[] = "KorrinBaseCore";
constexpr char kMultipleSetup[] = "Multiple setupKorrin() calls without teardownKorrin().";
constexpr char kTeardownBeforeSetup[] = "Cannot teardownKorrin() before setupKorrin().";
constexpr char kMultipleTeardown[] = "Multiple teardownKorrin() calls without setupKorrin().";
constexpr char kQuitBeforeStart[] = "No app start before app quit, something must be wrong.";
constexpr char kDoubleQuit[] = "Double app quit, something must be wrong.";
constexpr char kRestartInactive[] = "Should not happen, getInstance should ensure active instance";
constexpr char kRestartQuitting[] = "Cannot restart Korrin when app is quiting";

// Only logs; callers return or break right after it, so the state is left unchanged.
void Fatal(const char* message)
{
    KorrinLog::getComponent()->writeFromClass(KorrinLog::kLevelFatal, kClassName, "%s", message);
}

} // namespace

std::shared_ptr<KorrinBaseCore> KorrinBaseCore::activeValidate()
{
    // State 5 and any unexpected value fall through to the default message.
    switch (state()) {
    case kStateLaunched:
    case kStateSetUp:
    case kStateQuitting:
        return shared_from_this();
    case kStateCreated:
        Fatal("Accessing component before setup, call setupKorrin() explicitly to activate it.");
        return nullptr;
    case kStateTornDown:
        Fatal("Accessing comopnent after tear down, call setupKorrin() explicitly again to "
              "activate it.");
        return nullptr;
    default:
        Fatal("Accessing component when it is being tore down,uninitialization code need "
              "reference other component should be in cleanup instead of teardown.");
        return nullptr;
    }
}

bool KorrinBaseCore::isActive() const
{
    // Quitting is not active, so suspend and resume passes stop once terminate has arrived in
    // state 2.
    return state() == kStateLaunched || state() == kStateSetUp;
}

void KorrinBaseCore::setupAndRestore(State state)
{
    m_componentManager->setup();
    // The state changes between the setup and restore passes: lookups made during setup from state
    // 0 or 3 return null, while those made during restore find the core active.
    m_state.store(state);
    Korrin::Foundation::NotificationCenter::defaultCenter().post(
        KORRIN_NOTIFICATION_COMPONENT_INDEPENDENT_SETUP_FINISHED);
    m_componentManager->restore();
}

void KorrinBaseCore::onApplicationLaunchWithOptions(const Korrin::Foundation::Dictionary&)
{
    // Launch acts only in state 0; a launch that arrives after setupKorrin finds state 2 and is
    // ignored.
    if (state() == kStateCreated)
        setupAndRestore(kStateLaunched);
}

void KorrinBaseCore::setup()
{
    switch (state()) {
    case kStateCreated:
    case kStateTornDown:
        setupAndRestore(kStateSetUp);
        break;
    case kStateLaunched:
        // Launch has already run the setup and restore passes, so only the state moves on.
        m_state.store(kStateSetUp);
        break;
    default:
        Fatal(kMultipleSetup);
        break;
    }
}

void KorrinBaseCore::teardown()
{
    // Destroying may drop the last reference but ours.
    const std::shared_ptr<KorrinBaseCore> self = shared_from_this();
    switch (state()) {
    case kStateSetUp:
        // Cleanup runs while the state is still 2, so other components are reachable; teardown
        // runs after the change to 3, so lookups then return null.
        m_componentManager->cleanup();
        m_state.store(kStateTornDown);
        m_componentManager->teardown();
        break;
    case kStateQuitting:
        // Terminate has already arrived while the core was set up; this teardownKorrin completes
        // the quit by destroying the core.
        m_state.store(kStateDead);
        destroy();
        break;
    case kStateCreated:
    case kStateLaunched:
        Fatal(kTeardownBeforeSetup);
        break;
    default:
        Fatal(kMultipleTeardown);
        break;
    }
}

void KorrinBaseCore::onApplicationBackground()
{
    if (isActive())
        m_componentManager->suspend();
}

void KorrinBaseCore::onApplicationForeground()
{
    if (isActive())
        m_componentManager->resume();
}

void KorrinBaseCore::onApplicationTerminate()
{
    const std::shared_ptr<KorrinBaseCore> self = shared_from_this();
    switch (state()) {
    // Without setupKorrin, terminate shuts the core down itself; with it (state 2), the core waits
    // in state 4 for teardownKorrin.
    case kStateLaunched:
        m_componentManager->cleanup();
        m_state.store(kStateDead);
        m_componentManager->teardown();
        destroy();
        break;
    case kStateSetUp:
        m_state.store(kStateQuitting);
        break;
    case kStateCreated:
        Fatal(kQuitBeforeStart);
        break;
    case kStateQuitting:
    case kStateDead:
        Fatal(kDoubleQuit);
        break;
    // State 3: a terminate after teardownKorrin is ignored without a message.
    default:
        break;
    }
}

void KorrinBaseCore::restartWithConfiguration(int configuration)
{
    switch (state()) {
    case kStateLaunched:
    case kStateSetUp:
        // Values outside int..custom return quietly, with nothing torn down.
        if (configuration < kKorrinConfigurationInt || configuration > kKorrinConfigurationCustom)
            return;
        m_componentManager->cleanup();
        m_componentManager->teardown();
        m_configuration.store(configuration);
        // The current state, 1 or 2, is kept unchanged, so lookups keep working through this
        // teardown pass because the state never leaves the active ones.
        setupAndRestore(static_cast<State>(state()));
        break;
    case kStateQuitting:
        Fatal(kRestartQuitting);
        break;
    default:
        Fatal(kRestartInactive);
        break;
    }
}
