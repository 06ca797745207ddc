/*
 * Each of the 45 ids holds a screen from construction on, so lookups only check the id range.
 * SetScreen swaps in a game screen for its id. The current screen is the highest id whose screen
 * is entering or active.
 */
#include "ui/ScreenManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

namespace {

std::unique_ptr<ScreenManager>& Instance()
{
    static std::unique_ptr<ScreenManager> instance;
    return instance;
}

} // namespace

ScreenManager::ScreenManager()
{
    for (short id = 0; id < kScreenCount; ++id)
        m_Screens[id] = std::make_unique<ScreenController>(id);
}

ScreenManager* ScreenManager::GetInstance()
{
    if (!Instance())
        Instance().reset(new ScreenManager());
    return Instance().get();
}

void ScreenManager::Destroy()
{
    Instance().reset();
}

ScreenController* ScreenManager::GetScreenById(short id) const
{
    return id >= 0 && id < kScreenCount ? m_Screens[id].get() : nullptr;
}

void ScreenManager::SetScreen(std::unique_ptr<ScreenController> screen)
{
    const short id = screen ? screen->id() : -1;
    // A null screen, or one with an id outside 0 to 44, is dropped and destroyed on return. A
    // replaced screen is destroyed, so pointers to it obtained from GetScreenById no longer hold.
    if (id >= 0 && id < kScreenCount)
        m_Screens[id] = std::move(screen);
}

bool ScreenManager::IsScreenPushedOrBeingPushed(short id) const
{
    const ScreenController* screen = GetScreenById(id);
    return screen != nullptr && screen->isEnteringOrActive();
}

void ScreenManager::HideAllScreens()
{
    for (auto& screen : m_Screens)
        screen->hide(0);
}

ScreenController* ScreenManager::GetCurrentScreen() const
{
    for (short id = kScreenCount - 1; id >= 0; --id) {
        if (m_Screens[id]->isEnteringOrActive())
            return m_Screens[id].get();
    }
    return nullptr;
}

void ScreenManager::BackKeyPressed()
{
    Platform::Os::CallRecord::Add("ScreenManager::BackKeyPressed");
}

} // namespace Qorv::VantryDavivov
