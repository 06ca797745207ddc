#pragma once
// An application delegate without a host surface: a GL view (no layer, no
// timer) on a screen of chosen bounds and scale, installed as the shared
// application's delegate and main screen while it lives.

#include "shell/framework/host/EAGLView.h"
#include "shell/framework/host/PlatformApplication.h"

#include <deque>

namespace FrameworkTest {

class FakeAppDelegate : public Qorv::Brisel::IAppDelegate {
public:
    // mScreen is declared before mView, so it is built first and mView's initializer receives the
    // address of a fully built screen. Reordering those two fields would pass a pointer to an
    // unconstructed screen.
    FakeAppDelegate(float width, float height, float scale)
        : mScreen {width, height, scale}
        , mView({0, 0, width, height}, true, &mScreen, 0, nullptr, nullptr)
    {
        auto& application = Qorv::Brisel::PlatformApplication::Shared();
        application.SetDelegate(this);
        application.SetMainScreen(&mScreen);
    }
    // Clearing the delegate and main screen here stops a later test from reaching this object
    // through the shared application after it is gone. The status-bar orientation is also put
    // back, so each test starts from the same value.
    ~FakeAppDelegate() override
    {
        auto& application = Qorv::Brisel::PlatformApplication::Shared();
        application.SetDelegate(nullptr);
        application.SetMainScreen(nullptr);
        application.SetStatusBarOrientation(3);
    }
    EAGLView* GetGLView(unsigned index) const override
    {
        // The interface method is const but returns a mutable pointer, hence the const_cast.
        return index == 0 ? const_cast<EAGLView*>(&mView) : nullptr;
    }
    Qorv::Brisel::PlatformScreen* GetScreen(unsigned index) const override
    {
        return index == 0 ? const_cast<Qorv::Brisel::PlatformScreen*>(&mScreen) : nullptr;
    }
    RootViewController* GetRootViewController() const override { return nullptr; }
    // The system pointer and flag are ignored; only the call count is observable.
    void Terminate(Qorv::Brisel::ISystem*, bool) override { ++mTerminations; }
    const void* getHeadLocalNotificationData() override { return Head(mLocal); }
    void popLocalNotificationData() override { Pop(mLocal); }
    const void* getHeadPushNotificationData() override { return Head(mPush); }
    void popPushNotificationData() override { Pop(mPush); }
    const void* getHeadOpenUrlData() override { return Head(mUrls); }
    void popOpenUrlData() override { Pop(mUrls); }

    // Public so tests can push entries directly. Each queue is read front-first through Head and
    // Pop.
    std::deque<const void*> mLocal, mPush, mUrls;

    Qorv::Brisel::PlatformScreen mScreen;
    EAGLView mView;
    int mTerminations = 0;

private:
    static const void* Head(const std::deque<const void*>& queue)
    {
        // An empty queue reads as nullptr, so the host sees "no data" instead of undefined
        // behavior from front().
        return queue.empty() ? nullptr : queue.front();
    }
    static void Pop(std::deque<const void*>& queue)
    {
        // Popping an empty queue is a no-op, so an extra pop call is harmless.
        if (!queue.empty())
            queue.pop_front();
    }
};

} // namespace FrameworkTest
