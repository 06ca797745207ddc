#pragma once
// Whether the host should keep the screen from blanking (the phone's idle
// timer). The state is kept here; a window backend that can act on it
// installs an applier, which is called with every change and once at
// installation. Main thread only.

namespace Platform::Os {

class IdleInhibitor {
public:
    using Applier = void (*)(bool inhibited);

    static void SetInhibited(bool inhibited);
    static bool IsInhibited();
    // Null removes the applier.
    static void SetApplier(Applier applier);
};

} // namespace Platform::Os
