#pragma once
// The one process-wide SDK core. It reads the server configuration, creates
// and registers the nine built-in components (then the feature components of
// the one explicit list), and drives them all through the life cycle from
// the application's launch, background, foreground and terminate events,
// which reach it through the life-cycle component. States:
//   0 created, 1 launched, 2 set up, 3 torn down, 4 quitting, 5 dead.
// After terminate the core is destroyed for the rest of the process: every
// lookup finds nothing until a test revives it. State changes happen on the
// main thread; other threads only look components up.

#include "sdk/foundation/Dictionary.h"

#include <atomic>
#include <memory>

class KorrinApplicationEnvironment;
class KorrinApplicationLifeCycle;
class KorrinComponentManager;
class KorrinPersistenceServiceImpl;

class KorrinBaseCore : public std::enable_shared_from_this<KorrinBaseCore> {
public:
    enum State {
        kStateCreated = 0,
        kStateLaunched = 1,
        kStateSetUp = 2,
        kStateTornDown = 3,
        kStateQuitting = 4,
        kStateDead = 5,
    };

    // The core, created on first use; null for good once it was destroyed.
    static std::shared_ptr<KorrinBaseCore> getInstance();
    // Test hooks: install an object as the core (clearing the destroyed
    // flag); drop the core and clear the flag so that the next getInstance
    // builds a fresh one.
    static void injectMock(std::shared_ptr<KorrinBaseCore> core);
    static void revive();

    // The core in states 1, 2 and 4; otherwise a fatal-level message and null.
    std::shared_ptr<KorrinBaseCore> activeValidate();
    bool isActive() const;
    int state() const { return m_state.load(); }

    void setup();
    void teardown();
    void restartWithConfiguration(int configuration);
    // Called by the life-cycle component only.
    void onApplicationLaunchWithOptions(const Korrin::Foundation::Dictionary& options);
    void onApplicationBackground();
    void onApplicationForeground();
    void onApplicationTerminate();
    void destroy();

    const std::shared_ptr<KorrinComponentManager>& componentManager() const
    {
        return m_componentManager;
    }
    int configuration() const { return m_configuration.load(); }
    std::shared_ptr<KorrinApplicationEnvironment> applicationEnvironment() const;
    std::shared_ptr<KorrinApplicationLifeCycle> applicationLifecycle() const;
    const std::shared_ptr<KorrinPersistenceServiceImpl>& persistenceService() const
    {
        return m_persistenceService;
    }

private:
    KorrinBaseCore() = default;
    void initialize();
    void loadConfiguration();
    void registerBuiltIns();
    // Manager setup, the new state, the setup-finished notification, manager restore.
    void setupAndRestore(State state);

    std::atomic<int> m_state {kStateCreated};
    std::atomic<int> m_configuration {0};
    std::shared_ptr<KorrinComponentManager> m_componentManager;
    std::shared_ptr<KorrinApplicationEnvironment> m_applicationEnvironment;
    std::shared_ptr<KorrinApplicationLifeCycle> m_applicationLifecycle;
    std::shared_ptr<KorrinPersistenceServiceImpl> m_persistenceService;
};
