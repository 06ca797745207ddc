/*
 * Shows a dialog from a DialogInit, owns its three text arrays, and turns the player's accept or
 * decline into posts to the request's event handler. init replaces the request and shows it. hide
 * and the press methods clear the shown flag, and current() exposes the request only while it is
 * shown.
 */
#include "screens/Screen_Dialog.h"

#include "flow/events/EventHandler.h"

namespace Qorv::VantryDavivov {

Screen_Dialog::~Screen_Dialog()
{
    freeTexts();
}

void Screen_Dialog::freeTexts()
{
    delete[] m_Request.text;
    delete[] m_Request.text2;
    delete[] m_Request.text3;
    m_Request.text = m_Request.text2 = m_Request.text3 = nullptr;
}

void Screen_Dialog::init(DialogInit* request)
{
    if (request == nullptr)
        return;
    freeTexts();
    // Copies the text pointers, so from here this screen frees the texts.
    m_Request = *request;
    m_bShown = true;
    show();
    record16("init", m_Request.text);
    // Decline-only and busy dialogs post their shown event as soon as they appear.
    if (m_Request.type == DialogInit::kDeclineOnly || m_Request.type == DialogInit::kBusy)
        post(m_Request.shownEvent, m_Request.shownData);
}

void Screen_Dialog::hide(signed char keep)
{
    m_bShown = false;
    ScreenController::hide(keep);
}

void Screen_Dialog::InitLoadState()
{
    record("InitLoadState");
}

void Screen_Dialog::ReplaceText(uint32_t textId)
{
    record("ReplaceText", {textId});
}

void Screen_Dialog::post(int event, void* data)
{
    // A negative event id means no event is posted.
    if (event >= 0 && m_Request.eventHandler != nullptr)
        m_Request.eventHandler->enqueueEvent(unsigned(event), data);
}

bool Screen_Dialog::pressAccept()
{
    if (!m_bShown || m_Request.type == DialogInit::kDeclineOnly
        || m_Request.type == DialogInit::kBusy)
        return false;
    m_bShown = false;
    hide(0);
    post(m_Request.acceptEvent, m_Request.acceptData);
    // The accept event is posted before its exit event.
    post(m_Request.acceptExitEvent, m_Request.acceptExitData);
    return true;
}

bool Screen_Dialog::pressDecline()
{
    if (!m_bShown || m_Request.type == DialogInit::kNotice || m_Request.type == DialogInit::kBusy)
        return false;
    m_bShown = false;
    hide(0);
    post(m_Request.declineEvent, m_Request.declineData);
    post(m_Request.declineExitEvent, m_Request.declineExitData);
    return true;
}

} // namespace Qorv::VantryDavivov
