// The scene's camera around a network override: entering one backs the
// current camera up in the scene layer, leaving it brings back the camera
// play asked for in the meantime. The calls are recorded
// (Platform::Os::CallRecord) for the game flow's tests.
#include "board/BoardManager.h"
#include "board/scene/SceneManager.h"
#include "platform/os/CallRecord.h"

void BoardManager::backUpCamera()
{
    Platform::Os::CallRecord::Add("BoardManager::backUpCamera");
    if (m_pScene != nullptr)
        m_pScene->backUpCamera();
}

void BoardManager::restoreCameraFromBackup(float seconds)
{
    Platform::Os::CallRecord::Add(
        "BoardManager::restoreCameraFromBackup", {(long long)(seconds * 1000)});
    if (m_pScene != nullptr)
        m_pScene->restoreCameraFromBackup(
            true, seconds, tarnex::TXCameraTransition::transitionAngle, nullptr);
}
