// The jail bars as the game flow drives them; its calls are recorded
// (Platform::Os::CallRecord).
#include "board/BoardManager.h"
#include "board/scene/JailBars.h"
#include "platform/os/CallRecord.h"

void BoardManager::setJailBarsState(int state, bool show)
{
    Platform::Os::CallRecord::Add("BoardManager::setJailBarsState", {state, show});
    if (m_pJailBars == nullptr)
        return;
    m_pJailBars->setState(JailBars::State(state));
    if (show)
        m_pJailBars->setVisible(true);
}
