/*
 * Implements the touch screen module by registering a factory and then routing dispatcher messages
 * to a TouchSurface. The order is registration, then creation, then Init, then Shutdown. Init
 * subscribes to the raw pointer, display size and display orientation messages, and Shutdown
 * removes them. Display size and orientation apply to every message. Raw pointer messages are used
 * only when their target type is kTypeId. All pointer queries and listener calls are forwarded to
 * the surface.
 */
#include "shell/framework/touch/TouchScreen.h"

#include "shell/framework/main/SystemProperties.h"
#include "shell/framework/message/Message.h"
#include "shell/framework/message/MessageIds.h"
#include "shell/framework/messaging/Server.h"
#include "shell/framework/module/ModuleManager.h"
#include "shell/framework/module/ModuleRegistry.h"
#include "shell/framework/util/CoreNew.h"

namespace Qorv::Brisel {

namespace {

// These are the ids registered in Init and removed in Shutdown. The surface registers its own
// focus messages separately.
constexpr unsigned kIds[] = {MessageId::kRawPointerCancel, MessageId::kRawPointerCancelAll,
    MessageId::kRawPointerDown, MessageId::kRawPointerMove, MessageId::kRawPointerUp,
    MessageId::kStdDisplayOrientation, MessageId::kStdDisplaySize};

Module* AllocTouchscreenModule(Allocator::ICoreAllocator* allocator, ISystem* system)
{
    // No module is created without a system or when the system reports fewer than one touch
    // screen.
    if (system == nullptr || system->GetPropertyAsInt(kPropertyTouchScreenCount) < 1)
        return nullptr;
    return TouchScreen::Create(allocator);
}

} // namespace

TouchScreen* TouchScreen::Create(Allocator::ICoreAllocator* allocator)
{
    return CoreNew<TouchScreenIos>(allocator, "QorvMCore::TouchScreenIos");
}

void RegisterTouchscreenModule()
{
    // kOnDemand makes the module manager call AllocTouchscreenModule only when the module is
    // requested.
    ModuleRegistry::AddEntry("TouchScreen",
        ModuleRegistryEntry(AllocTouchscreenModule, TouchScreen::kTypeId, "TouchScreen",
            "touch screen", ModuleRegistryEntry::kOnDemand));
}

int TouchScreen::Init(ISystem* system, const ModuleInfo* info, Allocator::ICoreAllocator* allocator)
{
    // The base module's Init runs first. The registrations below use mDispatcher and
    // mModuleManager, which the surface setup and this method depend on.
    ParametrizedModule::Init(system, info, allocator);
    mSurface.Init(this, system, allocator);
    for (unsigned id : kIds)
        mDispatcher->AddHandler(static_cast<Messaging::IHandler*>(this), id, false, 0);
    // If module type 400 is already loaded, its width and height are read as an IDisplay to give
    // the surface a starting size. Otherwise the size stays -1 x -1 until a display size message
    // arrives.
    if (mModuleManager && mModuleManager->IsModuleLoaded(400, 0)) {
        if (auto* display = static_cast<IDisplay*>(mModuleManager->GetModule(400, 0))) {
            OnDisplaySizeChanged(display->GetWidth(), display->GetHeight());
            // The display is released at once because only its size is needed.
            mModuleManager->ReleaseModule(display);
        }
    }
    return 0;
}

int TouchScreen::Shutdown()
{
    // The surface shuts down first, which cancels its active pointers while its dispatcher is
    // still set.
    mSurface.Shutdown();
    if (mDispatcher) {
        for (unsigned id : kIds)
            mDispatcher->RemoveHandler(static_cast<Messaging::IHandler*>(this), id, 0);
    }
    return ParametrizedModule::Shutdown();
}

bool TouchScreen::HandleMessage(unsigned id, void* payload)
{
    // A null payload is accepted and ignored for every id.
    if (payload == nullptr)
        return true;
    if (id == MessageId::kStdDisplaySize) {
        const auto* size = static_cast<const MessageCoord2i*>(payload);
        OnDisplaySizeChanged(unsigned(size->mX), unsigned(size->mY));
        return true;
    }
    // An orientation message only cancels the active pointers. The remapping orientation changes
    // only through SetOrientation.
    if (id == MessageId::kStdDisplayOrientation) {
        mSurface.CancelActiveTouches();
        return true;
    }
    const auto* message = static_cast<const Message*>(payload);
    // Raw pointer messages aimed at another module type are ignored.
    if (message->mTargetTypeId != kTypeId)
        return true;
    // Cancel-all is checked before the MessagePointer cast because only the fields of Message are
    // read for it.
    if (id == MessageId::kRawPointerCancelAll) {
        mSurface.OnRawTouchCancelAll();
        return true;
    }
    const auto* pointer = static_cast<const MessagePointer*>(payload);
    switch (id) {
    case MessageId::kRawPointerCancel:
        mSurface.OnRawTouchCancel(pointer->mPointerId, pointer->mX, pointer->mY);
        break;
    case MessageId::kRawPointerMove:
        mSurface.OnRawTouchMove(pointer->mPointerId, pointer->mX, pointer->mY);
        break;
    case MessageId::kRawPointerDown:
        mSurface.OnRawTouchDown(pointer->mPointerId, pointer->mX, pointer->mY);
        break;
    case MessageId::kRawPointerUp:
        mSurface.OnRawTouchUp(pointer->mPointerId, pointer->mX, pointer->mY);
        break;
    default:
        break;
    }
    return true;
}

void TouchScreen::OnDisplaySizeChanged(unsigned width, unsigned height)
{
    mSurface.SetSize(float(width), float(height));
}

void TouchScreen::AddPointerListener(IPointerListener* listener)
{
    mSurface.AddPointerListener(listener);
}

void TouchScreen::RemovePointerListener(IPointerListener* listener)
{
    mSurface.RemovePointerListener(listener);
}

bool TouchScreen::GetPosition(unsigned pointerId, float& x, float& y)
{
    return mSurface.GetPosition(pointerId, x, y);
}

bool TouchScreen::IsPointerActive(unsigned pointerId)
{
    return mSurface.IsPointerActive(pointerId);
}

bool TouchScreen::IsPointerInZone(float x0, float y0, float x1, float y1)
{
    return mSurface.IsPointerInZone(x0, y0, x1, y1);
}

bool TouchScreen::IsPointerInZone(unsigned pointerId, float x0, float y0, float x1, float y1)
{
    return mSurface.IsPointerInZone(pointerId, x0, y0, x1, y1);
}

void TouchScreen::SetDraggingSensibility(float sensibility)
{
    mSurface.SetDraggingSensibility(sensibility);
}

} // namespace Qorv::Brisel
