// The presenter's events of a running game.
#include "flow/UIManager.h"

#include "flow/UIEvents.h"
#include "screens/Screen_InGame.h"
#include "screens/Screen_Tutorial.h"
#include "ui/ScreenManager.h"

using namespace Qorv::VantryDavivov;

namespace {

ScreenController* Screen(short id)
{
    return ScreenManager::GetInstance()->GetScreenById(id);
}

} // namespace

void UIManager::postController(unsigned id, void* data)
{
    if (m_pEventTarget != nullptr)
        m_pEventTarget->enqueueEvent(id, data);
}

bool UIManager::handlePlayEvent(unsigned id, void* data, int& result)
{
    result = 1;
    switch (id) {
    case kUiPassDevice: {
        auto* request = static_cast<PassDeviceInit*>(data);
        if (initPassDevice(*request, 1) == 0) {
            result = 0;
            return true;
        }
        delete request;
        return true;
    }
    case kUiTutorial: {
        auto* request = static_cast<TutorialInit*>(data);
        if (isTutorialVisible()) {
            result = 0;
            return true;
        }
        static_cast<Screen_Tutorial*>(Screen(Screen_Tutorial::kId))->init(request);
        delete request;
        return true;
    }
    case kUiDockIcons:
        m_dockIcons = uint32_t(reinterpret_cast<uintptr_t>(data));
        if (m_pHud != nullptr)
            m_pHud->processEventSetDockIcons(m_dockIcons);
        postController(10269);
        return true;
    default:
        return false;
    }
}
