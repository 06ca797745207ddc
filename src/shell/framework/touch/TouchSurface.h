/*
 * Declares the touch surface. It keeps two linked maps: raw touch id to pointer id, and pointer id
 * to Pointer. These maps must always hold the same set of pairs, and RemovePointerFromMaps erases
 * from both together. Raw handlers remap the position, then choose between down, move and split.
 * Every report goes through NotifyTouchEvent, which sends a standard message and calls each
 * listener. mLastPointerId only grows, so each pointer gets a fresh id.
 */
#pragma once
// The touch screen's state: raw touches become pointers with ids of their
// own, remapped to the surface orientation, split when dragged further than
// the sensibility, and reported as standard pointer messages and to the
// pointer listeners. Disabled (every pointer cancelled) while the
// application has no focus. Main thread only.

#include "core/allocator/ICoreAllocator.h"
#include "shell/framework/application/ListenerVector.h"
#include "shell/framework/messaging/IHandler.h"
#include "shell/framework/touch/ITouchscreen.h"
#include "shell/framework/util/CoreStlAllocator.h"

#include <map>

namespace Qorv::Messaging {
class Server;
}

namespace Qorv::Brisel {

class ISystem;

class TouchSurface : public Messaging::IHandler {
public:
    // mRawId lets a split or a cancel find and erase the raw entry when only the pointer id is
    // known.
    struct Pointer {
        unsigned mRawId = 0;
        float mX = 0.0f;
        float mY = 0.0f;
    };

    TouchSurface() = default;
    ~TouchSurface() override = default;

    // Focus lost and gained switch the surface off and on.
    bool HandleMessage(unsigned id, void* payload) override;
    virtual void Init(ITouchscreen* owner, ISystem* system, Allocator::ICoreAllocator* allocator);
    virtual void Shutdown();
    virtual void SetOrientation(Orientation orientation);
    // Listeners are called from NotifyTouchEvent for every down, move, up and cancel, with the
    // owner as source.
    virtual void AddPointerListener(IPointerListener* listener)
    {
        mListeners.AddListener(listener);
    }
    virtual void RemovePointerListener(IPointerListener* listener)
    {
        mListeners.RemoveListener(listener);
    }
    virtual bool GetPosition(unsigned pointerId, float& x, float& y) const;
    virtual bool IsPointerActive(unsigned pointerId) const;
    virtual bool IsPointerInZone(unsigned pointerId, float x0, float y0, float x1, float y1) const;
    virtual bool IsPointerInZone(float x0, float y0, float x1, float y1) const;
    virtual unsigned GetActivePointerCount() const { return unsigned(mPointers.size()); }
    // The value -1 switches splitting off. Any other value, including 0, is compared against |dx|
    // + |dy| in OnStdTouchMove.
    virtual void SetDraggingSensibility(float sensibility) { mDraggingSensibility = sensibility; }
    virtual bool IsEnabled() const { return mEnabled; }
    // Disabling cancels all active pointers before the flag changes. While disabled, downs and
    // moves are dropped.
    virtual void SetEnabled(bool enabled);
    // These raw handlers take positions in raw screen pixels and remap them before recording or
    // reporting.
    virtual void OnRawTouchCancel(unsigned rawId, float x, float y);
    virtual void OnRawTouchCancelAll();
    virtual void OnRawTouchDown(unsigned rawId, float x, float y);
    virtual void OnRawTouchMove(unsigned rawId, float x, float y);
    virtual void OnRawTouchUp(unsigned rawId, float x, float y);

    // Each active pointer is erased and reported as cancelled at its last recorded position, in
    // ascending pointer id order.
    void CancelActiveTouches();
    void GetSize(float& width, float& height) const;
    void SetSize(float width, float height);

private:
    // The order of these values is the index into the message id table in NotifyTouchEvent.
    // Reordering them would send the wrong messages.
    enum class Event { kDown, kMove, kUp, kCancel };

    void OnStdTouchDown(unsigned rawId, unsigned pointerId, float x, float y);
    void OnStdTouchMove(unsigned pointerId, float x, float y);
    void OnRawTouchEnd(unsigned rawId, float x, float y, Event event);
    void NotifyTouchEvent(Event event, unsigned pointerId, float x, float y);
    void RemovePointerFromMaps(unsigned rawId, unsigned pointerId);
    void Remap(float& x, float& y) const;

    using RawMap = std::map<unsigned, unsigned, std::less<unsigned>,
        CoreStlAllocator<std::pair<const unsigned, unsigned>>>;
    using PointerMap = std::map<unsigned, Pointer, std::less<unsigned>,
        CoreStlAllocator<std::pair<const unsigned, Pointer>>>;

    ListenerVector<IPointerListener> mListeners;
    bool mEnabled = false;
    Orientation mOrientation = kOrientationPortrait;
    // This map is keyed by the platform's raw touch id. A split keeps the raw id but points it at
    // the new pointer.
    RawMap mRawToPointer;
    // This map is keyed by the surface's own pointer id, and its size is the active pointer count.
    PointerMap mPointers;
    // The counter is pre-incremented before use, so the first pointer gets id 1.
    unsigned mLastPointerId = 0;
    // Both dimensions are -1 until the first size is set. Remap uses them, so positions remapped
    // before then are offset by -1.
    float mWidth = -1.0f;
    float mHeight = -1.0f;
    float mDraggingSensibility = -1.0f;
    // The owner is passed to listeners as the source, and its type id becomes the message target.
    ITouchscreen* mOwner = nullptr;
    // This is null before Init and after Shutdown. While it is null, NotifyTouchEvent skips the
    // message but still calls listeners.
    Messaging::Server* mDispatcher = nullptr;
    Allocator::ICoreAllocator* mAllocator = nullptr;
};

} // namespace Qorv::Brisel
