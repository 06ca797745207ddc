// Touches at the game view: object-layer touches go to the root view
// controller, then to the views and the engine's touch manager; the engine's
// queued touches go to the view-stack layers, newest first.
#include "shell/game/app/VantryEAGLView.h"

#include "board/scene/SceneManager.h"
#include "engine/txscreen/TXLayer.h"
#include "engine/txscreen/TXTouchManager.h"
#include "flow/GameController.h"
#include "flow/MainViewController.h"
#include "objects/runtime/dSet.h"
#include "objects/views/UIEvent.h"
#include "objects/views/UITouch.h"

#include <memory>

using tarnex::TXLayer;
using tarnex::TXTouchArgs;
using tarnex::TXTouchManager;
using tarnex::TXViewStack;

namespace {

using LayerTouch = bool (TXLayer::*)(int&, const TXTouchArgs&);

// The first visible layer (newest first) still on the stack that takes the
// touch; its id is -1 unless the layer set one.
bool OfferToLayers(LayerTouch handler, const TXTouchArgs& args, int& id)
{
    // A layer that takes the touch without setting an id leaves it at -1, as does a touch no layer
    // takes.
    id = -1;
    for (auto* node = TXViewStack::m_viewStack.getFirst(); node != nullptr;
         node = node->getNext()) {
        auto* layer = static_cast<TXLayer*>(node);
        // Hidden layers and layers pending deletion are skipped but stay in the list; calling
        // through a member pointer lets this one loop serve the began, moved and ended phases.
        if (layer->isVisible() && !layer->pendingDelete() && (layer->*handler)(id, args))
            return true;
    }
    return false;
}

TXTouchArgs ArgsOf(const tarnex::TXTouchInfo& info)
{
    // The args are copied field by field, so they stay valid after the record is deleted at the
    // end of the iteration.
    TXTouchArgs args;
    args.id = info.id;
    args.prevX = info.prevX;
    args.prevY = info.prevY;
    args.x = info.x;
    args.y = info.y;
    args.timestamp = info.timestamp;
    args.gesture = info.gesture;
    return args;
}

} // namespace

void VantryEAGLView::processTouches()
{
    // The queue is drained fully on each call; the unique_ptr deletes each popped record when its
    // iteration ends.
    while (tarnex::TXTouchInfo* raw = TXTouchManager::popTouchInfo()) {
        std::unique_ptr<tarnex::TXTouchInfo> info(raw);
        const TXTouchArgs args = ArgsOf(*info);
        int id = -1;
        switch (info->kind) {
        case tarnex::kTouchBegan:
            // The game controller hears of a begin only when a layer took it, and receives that
            // layer's id.
            if (OfferToLayers(&TXLayer::touchBegan, args, id) && m_pGameController != nullptr)
                m_pGameController->onTouchStart(id);
            break;
        case tarnex::kTouchMoved:
            // Moves are offered to the layers only; the result is not passed on.
            OfferToLayers(&TXLayer::touchMoved, args, id);
            break;
        case tarnex::kTouchEnded:
            if (OfferToLayers(&TXLayer::touchEnded, args, id) && m_pGameController != nullptr)
                m_pGameController->onTouch(id);
            break;
        case tarnex::kTouchCancelled:
            // Unlike the other phases, cancellation reaches every layer, hidden or pending
            // deletion included, and then the scene manager.
            for (auto* node = TXViewStack::m_viewStack.getFirst(); node != nullptr;
                 node = node->getNext())
                static_cast<TXLayer*>(node)->touchCancelled();
            if (m_pSceneManager != nullptr)
                m_pSceneManager->touchCancelled();
            break;
        default:
            break;
        }
    }
}

// Any phase other than began or moved is treated as ended; the caller checks that the controller
// is non-null.
bool VantryEAGLView::offerToRootController(TouchPhase phase, dCocoa::dSet* touches, UIEvent* event)
{
    if (phase == TouchPhase::kBegan)
        return m_pMainViewController->touchesBegan(touches, event);
    if (phase == TouchPhase::kMoved)
        return m_pMainViewController->touchesMoved(touches, event);
    return m_pMainViewController->touchesEnded(touches, event);
}

bool VantryEAGLView::routeViewTouches(TouchPhase phase, dCocoa::dSet* touches, UIEvent* event)
{
    // Until loading reaches kLoadedStep, touches are refused and nothing is forwarded.
    if (m_iLoadStep != kLoadedStep)
        return false;
    // When the root controller takes the touches, neither the base view nor the engine's touch
    // manager sees them.
    if (m_pMainViewController != nullptr && offerToRootController(phase, touches, event))
        return true;
    if (phase == TouchPhase::kBegan)
        ViewBase::touchesBegan(touches, event);
    else if (phase == TouchPhase::kMoved)
        ViewBase::touchesMoved(touches, event);
    else
        ViewBase::touchesEnded(touches, event);
    // Only touches the event lists for this view reach the engine; with no event, or none for this
    // view, the call still counts as handled.
    dCocoa::dSet* mine = event != nullptr ? event->touchesForView(this) : nullptr;
    if (mine == nullptr)
        return true;
    dCocoa::CHashTable::Iterator it(mine);
    while (it.next() != 0) {
        dCocoa::dObject* object = dCocoa::dSet::itemOf(it.object());
        // Items that are not UITouch instances are skipped.
        if (object == nullptr || !object->runtimeClass()->isSubclassOfClass(UITouch::staticClass()))
            continue;
        auto* touch = static_cast<UITouch*>(object);
        if (phase == TouchPhase::kBegan)
            TXTouchManager::processTouchBegan(this, touch);
        else if (phase == TouchPhase::kMoved)
            TXTouchManager::processTouchMoved(this, touch);
        else
            TXTouchManager::processTouchEnded(this, touch);
    }
    return true;
}

bool VantryEAGLView::touchesBegan(dCocoa::dSet* touches, UIEvent* event)
{
    return routeViewTouches(TouchPhase::kBegan, touches, event);
}

bool VantryEAGLView::touchesMoved(dCocoa::dSet* touches, UIEvent* event)
{
    return routeViewTouches(TouchPhase::kMoved, touches, event);
}

bool VantryEAGLView::touchesEnded(dCocoa::dSet* touches, UIEvent* event)
{
    return routeViewTouches(TouchPhase::kEnded, touches, event);
}

void VantryEAGLView::touchesCancelled(dCocoa::dSet* touches, UIEvent* event)
{
    // Cancellation ignores the load step and the root controller, and the engine drops every
    // touch, not just this event's.
    ViewBase::touchesCancelled(touches, event);
    TXTouchManager::cancelAllTouches();
}
