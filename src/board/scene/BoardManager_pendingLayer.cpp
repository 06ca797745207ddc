// Camera backup around a network override as the game flow sees them until the board's scene does
// them: every call is recorded and animations are over at once.
#include "board/BoardManager.h"
#include "platform/os/CallRecord.h"

using Platform::Os::CallRecord;

void BoardManager::backUpCamera()
{
    CallRecord::Add("BoardManager::backUpCamera");
}

void BoardManager::restoreCameraFromBackup(float seconds)
{
    CallRecord::Add("BoardManager::restoreCameraFromBackup", {(long long)(seconds * 1000)});
}
