/*
 * Holds the platform-independent part of a display module. It registers one on-demand factory per
 * display index, hooks the raw display messages into the dispatcher, keeps the view list and owns
 * the graphics context. Init registers the handlers and then asks the virtual
 * InitSizeAndOrientation for the starting state. Shutdown unregisters them and frees the context
 * and view. A graphics context is made only when the native view type suits the requested
 * implementation, and at most one exists at a time.
 */
#include "shell/framework/display/Display.h"

#include "core/stdc/Printf.h"
#include "gfx/gles/DSA.h"
#include "gfx/gles/OpenGLES20.h"
#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

#include <algorithm>

namespace Qorv::Brisel {

namespace {

constexpr unsigned kRawIds[] = {MessageId::kRawDisplaySize, MessageId::kRawDisplayOrientation,
    MessageId::kRawDisplayContextLost, MessageId::kRawDisplayContextReset,
    MessageId::kRawDisplayConnected, MessageId::kRawDisplayDisconnected};

Module* AllocDisplayModule(Allocator::ICoreAllocator* allocator, ISystem* system, void* userData)
{
    // A missing system counts as zero displays.
    const int count = system ? system->GetPropertyAsInt(kPropertyDisplayCount) : 0;
    const unsigned index = unsigned(reinterpret_cast<uintptr_t>(userData));
    // The index rides in the user-data pointer. Example: with a count of 1, index 0 makes a
    // display and index 1 makes none.
    if (count < 0 || index >= unsigned(count))
        return nullptr;
    return Display::Create(allocator);
}

} // namespace

void RegisterDisplayModule(unsigned index)
{
    char name[32];
    char description[32];
    // Snprintf bounds both strings to 32 bytes, giving for example "Display0" and "display 0".
    StdC::Snprintf(name, sizeof(name), "%s%d", "Display", int(index));
    StdC::Snprintf(description, sizeof(description), "display %d", int(index));
    ModuleRegistry::AddEntry(name,
        ModuleRegistryEntry(AllocDisplayModule, Display::kTypeId, index, name, description,
            ModuleRegistryEntry::kOnDemand, reinterpret_cast<void*>(uintptr_t(index))));
}

Display::Display() = default;

Display::~Display()
{
    // The context is freed with mAllocator, so nothing is freed when the module was never given
    // one.
    if (mAllocator)
        DestroyGraphicsContext();
}

int Display::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    ParametrizedModule::Init(system, info, allocator);
    mDisplayListeners.SetAllocator(allocator);
    mContextListeners.SetAllocator(allocator);
    mConnectionListeners.SetAllocator(allocator);
    for (unsigned id : kRawIds)
        mDispatcher->AddHandler(static_cast<Messaging::IHandler*>(this), id, false, 0);
    // Virtual, so the platform subclass sets the starting size and orientation.
    InitSizeAndOrientation();
    return 0;
}

int Display::Shutdown()
{
    if (mDispatcher) {
        for (unsigned id : kRawIds)
            mDispatcher->RemoveHandler(
                static_cast<Messaging::IHandler*>(this), id, Messaging::Server::kAnyPriority);
    }
    // The context goes first, then the virtual DestroyView frees the platform view.
    DestroyGraphicsContext();
    DestroyView();
    return ParametrizedModule::Shutdown();
}

void Display::AddView(IView* view)
{
    // The main view is not kept in mViews, so it can be neither added nor removed here.
    if (view == nullptr || view == mMainView)
        return;
    // There is no duplicate check: adding a view twice stores it twice, and RemoveView erases
    // every copy.
    mViews.push_back(view);
    view->SetDisplay(this);
}

void Display::RemoveView(IView* view)
{
    if (view == nullptr || view == mMainView)
        return;
    mViews.erase(std::remove(mViews.begin(), mViews.end(), view), mViews.end());
    view->SetDisplay(nullptr);
}

bool Display::CreateGraphicsContext(GraphicsImplementationType type, Allocator::ICoreAllocator*)
{
    // Only one context may exist, so DestroyGraphicsContext must run before another type can be
    // made.
    if (mGraphicsContext != nullptr)
        return false;
    Graphics::IGraphicsContext* context = nullptr;
    if (type == kGraphicsImplementationOpenGLES20) {
        if (mNativeViewType != kNativeViewTypeOpenGLES2
            && mNativeViewType != kNativeViewTypeOpenGLES2011
            && mNativeViewType != kNativeViewTypeOpenGLES3)
            return false;
        // The context comes from mAllocator, the same allocator DestroyGraphicsContext frees it
        // with.
        context = CoreNew<Graphics::OpenGLES20>(
            mAllocator, "QorvMCore::Display::OpenGLES20", mAllocator, Graphics::kGLESVersion20);
    } else if (type == kGraphicsImplementationDSA) {
        if (mNativeViewType != kNativeViewTypeDSA)
            return false;
        context = CoreNew<Graphics::DSA>(mAllocator, "QorvMCore::Display::DSA");
    } else {
        return false;
    }
    mGraphicsImplementationType = type;
    mGraphicsContext = context;
    return true;
}

void Display::DestroyGraphicsContext()
{
    if (mGraphicsContext == nullptr)
        return;
    CoreDelete(mAllocator, mGraphicsContext);
    mGraphicsContext = nullptr;
    // Resetting the type makes GetGraphicsContextImplementationType report none again.
    mGraphicsImplementationType = kGraphicsImplementationNone;
}

void* Display::GetGraphicsInterface(const char* name)
{
    return mGraphicsContext ? mGraphicsContext->GetGraphicsInterface(name) : nullptr;
}

bool Display::GetDpi(float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    // No DPI is known here, so both values are zeroed and false is returned.
    return false;
}

bool Display::IsSupportedOrientation(Orientation orientation)
{
    // True only when every bit of the orientation lies in the supported mask. With mask 15, face
    // up (16) fails and unknown (0) passes.
    return (unsigned(orientation) & ~GetSupportedOrientations()) == 0;
}

} // namespace Qorv::Brisel
