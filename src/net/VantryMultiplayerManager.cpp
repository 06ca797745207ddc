#include "net/VantryMultiplayerManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

namespace {
VantryMultiplayerManager* g_Instance = nullptr;
}

VantryMultiplayerManager* VantryMultiplayerManager::Get()
{
    if (g_Instance == nullptr)
        g_Instance = new VantryMultiplayerManager();
    return g_Instance;
}

void VantryMultiplayerManager::Destroy()
{
    delete g_Instance;
    g_Instance = nullptr;
}

VantryMultiplayerManager::~VantryMultiplayerManager()
{
    discardQueuedEvents();
}

void VantryMultiplayerManager::Init(GameController*)
{
    CallRecord::Add("VantryMultiplayerManager::Init");
}

void VantryMultiplayerManager::UpdateNetGame(float)
{
    processEvents();
}

void VantryMultiplayerManager::ShowLostHostDialog()
{
    CallRecord::Add("VantryMultiplayerManager::ShowLostHostDialog");
}

void VantryMultiplayerManager::AcceptPendingClient()
{
    CallRecord::Add("VantryMultiplayerManager::AcceptPendingClient");
}

void VantryMultiplayerManager::StopWifi()
{
    CallRecord::Add("VantryMultiplayerManager::StopWifi");
}

void VantryMultiplayerManager::StopServer()
{
    CallRecord::Add("VantryMultiplayerManager::StopServer");
}

void VantryMultiplayerManager::StopClient()
{
    CallRecord::Add("VantryMultiplayerManager::StopClient");
}

void VantryMultiplayerManager::Reset()
{
    CallRecord::Add("VantryMultiplayerManager::Reset");
}

int VantryMultiplayerManager::handleEvent(unsigned id, void*)
{
    CallRecord::Add("VantryMultiplayerManager::handleEvent", {id});
    return 1;
}

} // namespace Qorv::VantryDavivov
