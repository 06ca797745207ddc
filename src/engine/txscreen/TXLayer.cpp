/*
 * Gives base layers a single captured touch id: it is taken on began when free, or on any began
 * when the layer accepts all touches, and it is cleared on end or cancel. Construction and
 * destruction keep the static view stack and its size counter in step.
 */
#include "engine/txscreen/TXLayer.h"

namespace tarnex {

bool TXLayer::s_bDefaultModality = false;
TXLinkedList TXViewStack::m_viewStack;
int16_t TXViewStack::m_iViewStackSz = 0;
bool TXViewStack::m_bDelete = false;

TXLayer::TXLayer()
    : m_bModal(s_bDefaultModality)
{
    TXViewStack::addToViewStack(this);
}

TXLayer::~TXLayer()
{
    TXViewStack::removeFromViewStack(this);
}

bool TXLayer::touchBegan(int&, const TXTouchArgs& args)
{
    // With accepts-all set, the capture moves to the newest touch instead of refusing it.
    if (!m_bAcceptsAllTouches && m_iCapturedTouch != -1)
        return false;
    m_iCapturedTouch = args.id;
    return true;
}

bool TXLayer::touchMoved(int&, const TXTouchArgs& args)
{
    return m_bAcceptsAllTouches || args.id == m_iCapturedTouch;
}

bool TXLayer::touchEnded(int&, const TXTouchArgs& args)
{
    // Ending the captured touch releases it; any other id is taken only when the layer accepts all
    // touches.
    if (args.id == m_iCapturedTouch) {
        m_iCapturedTouch = -1;
        return true;
    }
    return m_bAcceptsAllTouches;
}

void TXLayer::touchCancelled()
{
    m_iCapturedTouch = -1;
}

void TXViewStack::addToViewStack(TXLayer* layer)
{
    // Inserted at the front, so the stack is ordered newest first.
    m_viewStack.insertFirst(layer);
    ++m_iViewStackSz;
}

void TXViewStack::removeFromViewStack(TXLayer* layer)
{
    // The contains check stops the counter from dropping for a layer that is not on the stack.
    if (!m_viewStack.contains(layer))
        return;
    m_viewStack.remove(layer);
    --m_iViewStackSz;
}

} // namespace tarnex
