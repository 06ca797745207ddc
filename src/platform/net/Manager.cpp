/*
 * Creates socket objects in memory from the library's allocator and keeps the process-wide manager
 * in an atomic pointer.
 */
#include "platform/net/Manager.h"

#include "core/allocator/ICoreAllocator.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/SocketAllocator.h"
#include "platform/net/StreamSocket.h"

#include <atomic>
#include <new>

namespace Qorv::Sockets {

namespace {

std::atomic<Manager*> g_manager {nullptr};

// Constructs T in place in allocator memory; Socket::Release later destroys it and returns the
// block to the allocator current at that time, which is why the allocator is set before the first
// socket.
template <typename T> Socket* Make(const char* name)
{
    void* memory = GetAllocator()->Alloc(sizeof(T), name, 0);
    return memory == nullptr ? nullptr : new (memory) T();
}

} // namespace

bool Manager::Init()
{
    // Init and Shutdown only toggle the flag IsInitialized reports; both always succeed.
    m_bInitialized = true;
    return true;
}

bool Manager::Shutdown()
{
    m_bInitialized = false;
    return true;
}

Socket* Manager::CreateSocket(SocketType type)
{
    if (type == kSocketTypeStream)
        return Make<StreamSocket>("TavrinSockets/StreamSocket");
    if (type == kSocketTypeDatagram)
        return Make<DatagramSocket>("TavrinSockets/DatagramSocket");
    return nullptr;
}

Manager* GetManager()
{
    return g_manager.load(std::memory_order_acquire);
}

Manager* SetManager(Manager* manager)
{
    // The exchange swaps and returns the previous manager in one step, so concurrent installs each
    // see a distinct predecessor.
    return g_manager.exchange(manager, std::memory_order_acq_rel);
}

} // namespace Qorv::Sockets
