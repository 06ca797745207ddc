#pragma once
// An input and drawing layer. Every layer puts itself on the view stack
// when constructed and takes itself off when destroyed; the host walks the
// stack each frame to deliver touches, update and draw.

#include "engine/txscreen/TXTouchArgs.h"
#include "engine/txutility/TXLinkedList.h"

#include <cstdint>

namespace tarnex {

class TXLayer : public TXLinkedList::Node {
public:
    TXLayer();
    ~TXLayer() override;
    TXLayer(const TXLayer&) = delete;
    TXLayer& operator=(const TXLayer&) = delete;

    // True when the layer takes the touch. `result` is the layer's answer for
    // the host; the base class leaves it unchanged.
    virtual bool touchBegan(int& result, const TXTouchArgs& args);
    virtual bool touchMoved(int& result, const TXTouchArgs& args);
    virtual bool touchEnded(int& result, const TXTouchArgs& args);
    virtual void touchCancelled();
    virtual void render() = 0;
    virtual void update(float dt) = 0;
    virtual bool isVisible() { return m_bVisible; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool allowInterrupts() { return false; }

    bool pendingDelete() const { return m_bPendingDelete; }
    void setPendingDelete(bool pending) { m_bPendingDelete = pending; }
    void setAcceptsAllTouches(bool accepts) { m_bAcceptsAllTouches = accepts; }
    int32_t getCapturedTouch() const { return m_iCapturedTouch; }

    static bool s_bDefaultModality;

protected:
    bool m_bModal;
    bool m_bVisible = false;
    bool m_bAcceptsAllTouches = false;
    int32_t m_iCapturedTouch = -1;
    bool m_bPendingDelete = false;
};

// The static list of layers, newest first.
class TXViewStack {
public:
    static void addToViewStack(TXLayer* layer);
    // Removes a member; a layer not on the stack changes nothing.
    static void removeFromViewStack(TXLayer* layer);
    static void scheduleDeletions(bool pending) { m_bDelete = pending; }
    static bool pendingDeletions() { return m_bDelete; }

    static TXLinkedList m_viewStack;
    static int16_t m_iViewStackSz;
    static bool m_bDelete;
};

} // namespace tarnex
