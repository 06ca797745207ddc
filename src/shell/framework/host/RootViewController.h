#pragma once
// The root view controller of a window: answers the rotation questions from
// the core configuration and reports a rotation of the main screen to the
// framework as raw display orientation and size messages. A locked
// controller (the second screen's) never rotates. Main thread only.

#include "core/allocator/ICoreAllocator.h"

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {
struct PlatformScreen;
}

class RootViewController {
public:
    // `screen` is the main screen (bounds in points, scale); may be null.
    explicit RootViewController(Qorv::Brisel::PlatformScreen* screen = nullptr)
        : mScreen(screen)
    {
    }

    Qorv::Allocator::ICoreAllocator* allocator() const { return mAllocator; }
    void setAllocator(Qorv::Allocator::ICoreAllocator* allocator) { mAllocator = allocator; }
    Qorv::Messaging::Server* dispatcher() const { return mDispatcher; }
    void setDispatcher(Qorv::Messaging::Server* dispatcher) { mDispatcher = dispatcher; }
    bool orientationLocked() const { return mOrientationLocked; }
    void setOrientationLocked(bool locked) { mOrientationLocked = locked; }

    // Raw interface orientation `orientation` (1 to 4).
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    bool shouldAutorotate() const;
    // The platform mask of the supported orientations (also when locked).
    unsigned supportedInterfaceOrientations() const;
    bool prefersStatusBarHidden() const { return true; }
    // Posts the raw orientation, then the raw size in pixels of the new shape.
    void willRotateToInterfaceOrientation(int orientation, double duration);

private:
    Qorv::Allocator::ICoreAllocator* mAllocator = nullptr;
    Qorv::Messaging::Server* mDispatcher = nullptr;
    bool mOrientationLocked = false;
    Qorv::Brisel::PlatformScreen* mScreen;
};
