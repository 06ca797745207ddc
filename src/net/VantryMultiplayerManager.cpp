/*
 * Implements the neutral multiplayer manager and the single-instance slot. Get builds the instance
 * on its first call, through the installed factory or as this neutral class. Destroy deletes the
 * instance, so the next Get builds a new one, through whatever factory is installed at that time.
 * The neutral operations only record their name with CallRecord and return 0 or nothing.
 * UpdateNetGame drains posted events, and handleEvent records each id and reports it handled.
 */
#include "net/VantryMultiplayerManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

namespace {
VantryMultiplayerManager* g_Instance = nullptr;
VantryMultiplayerManager::Factory g_Factory = nullptr;
} // namespace

VantryMultiplayerManager* VantryMultiplayerManager::Get()
{
    // A SetFactory call made after the first Get takes effect only once Destroy has cleared the
    // instance.
    if (g_Instance == nullptr)
        g_Instance = g_Factory != nullptr ? g_Factory() : new VantryMultiplayerManager();
    return g_Instance;
}

void VantryMultiplayerManager::Destroy()
{
    delete g_Instance;
    g_Instance = nullptr;
}

void VantryMultiplayerManager::SetFactory(Factory factory)
{
    g_Factory = factory;
}

VantryMultiplayerManager::~VantryMultiplayerManager()
{
    discardQueuedEvents();
}

void VantryMultiplayerManager::Init(GameController*)
{
    CallRecord::Add("VantryMultiplayerManager::Init");
}

int VantryMultiplayerManager::UpdateNetGame(float)
{
    processEvents();
    return 0;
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

int VantryMultiplayerManager::StopServer()
{
    CallRecord::Add("VantryMultiplayerManager::StopServer");
    return 0;
}

int VantryMultiplayerManager::StopClient()
{
    CallRecord::Add("VantryMultiplayerManager::StopClient");
    return 0;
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
