#include "flow/BaseViewController.h"

#include "platform/os/CallRecord.h"

#include <string>

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

BaseViewController* BaseViewController::initWithNibName(const char* nibName, const char*,
    int viewIndex, void*, MainViewController* parent, EventHandler* eventHandler,
    EventHandler* eventHandler2)
{
    m_pParent = parent;
    m_iViewIndex = viewIndex;
    m_pEventHandler = eventHandler;
    m_pEventHandler2 = eventHandler2;
    m_bVisible = false;
    m_bAnimating = false;
    m_bViewsLoaded = true;
    CallRecord::AddText(
        (std::string(className()) + "::initWithNibName").c_str(), nibName ? nibName : "");
    return this;
}

void BaseViewController::loadViews()
{
    if (m_bViewsLoaded && m_bAnimating)
        return;
    m_bViewsLoaded = true;
    CallRecord::Add((std::string(className()) + "::loadViews").c_str());
}

void BaseViewController::unloadViews()
{
    m_bViewsLoaded = false;
    CallRecord::Add((std::string(className()) + "::unloadViews").c_str());
}

void BaseViewController::update()
{
    CallRecord::Add((std::string(className()) + "::update").c_str());
}

void BaseViewController::setViewHidden(bool hidden)
{
    m_bViewHidden = hidden;
}

} // namespace Qorv::VantryDavivov
