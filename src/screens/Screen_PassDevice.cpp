/*
 * Implements the pass-the-device prompt: init stores the request and shows the prompt, and
 * handOver later hides it and posts the stored close event to the stored receiver, passing the
 * taking seat as the event data.
 */
#include "screens/Screen_PassDevice.h"

namespace Qorv::VantryDavivov {

void Screen_PassDevice::init(PassDeviceInit* request)
{
    // A null request leaves the screen hidden and unrecorded.
    if (request == nullptr)
        return;
    // The unique_ptr now owns the text and deletes any text kept from an earlier init.
    m_pText.reset(request->text);
    m_iTakingSeat = request->takingSeat;
    m_iHandingSeat = request->handingSeat;
    m_iCloseEvent = request->closeEvent;
    m_pReceiver = request->receiver;
    show();
    record("init", {request->handingSeat, request->takingSeat});
}

void Screen_PassDevice::setTutorialToShow(
    int id, void* control, int closeEvent, int screen, int8_t force, int page)
{
    (void)control;
    record("setTutorialToShow", {id, closeEvent, screen, force, page});
}

void Screen_PassDevice::handOver()
{
    hide(0);
    if (m_pReceiver != nullptr && m_iCloseEvent >= 0)
        m_pReceiver->enqueueEvent(
            unsigned(m_iCloseEvent), reinterpret_cast<void*>(intptr_t(m_iTakingSeat)));
}

} // namespace Qorv::VantryDavivov
