#include "files/filesys/Manager.h"

#include "core/stdc/StringFunctions.h"
#include "files/filesys/Device.h"

namespace tq::core::filesys {

Manager* Manager::sInstance = nullptr;
Qorv::Allocator::ICoreAllocator* Manager::sAllocator = nullptr;
DefaultProfiler Manager::sDefaultProfilerInstance;
Profiler* Manager::sFileSysProfiler = &Manager::sDefaultProfilerInstance;
uint32_t Manager::sFileSysProfilerContext = 0;

namespace {
constexpr const char* kAllocName = "tq::core::filesys::Manager::Allocate";
// Pointer and 64-bit field alignment of this host (4 on the original 32-bit target).
constexpr unsigned kAllocAlignment = 8;
} // namespace

void Profile(ProfilerEvent event, const char* name, void* data)
{
    Profiler* profiler = Manager::sFileSysProfiler;
    if (profiler != nullptr) {
        // The 32-bit context is widened to a pointer-sized integer before it is passed as void*.
        void* context = reinterpret_cast<void*>(uintptr_t(Manager::sFileSysProfilerContext));
        profiler->Callback(event, name, data, context);
    }
}

Manager::Manager()
{
    // Only the first manager registers itself; later ones leave sInstance as it is.
    if (sInstance == nullptr) {
        sInstance = this;
    }
}

Manager::~Manager()
{
    // Every device is stopped in a first pass before the first one is deleted.
    for (Device* device = m_pFirstDevice; device != nullptr; device = device->m_pNext) {
        StopDevice(device);
    }
    while (m_pFirstDevice != nullptr) {
        Device* next = m_pFirstDevice->m_pNext;
        delete m_pFirstDevice;
        m_pFirstDevice = next;
    }
    while (m_pFirstMount != nullptr) {
        Mount* next = m_pFirstMount->m_pNext;
        delete m_pFirstMount;
        m_pFirstMount = next;
    }
    // sInstance is cleared only when this manager is the one registered.
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

Device* Manager::AddDevice(DeviceDriver* driver, bool shared)
{
    Device* device = new Device(driver, shared);
    if (device == nullptr) {
        return nullptr;
    }
    m_DeviceLock.Lock();
    // The walk reaches the tail link, so devices keep the order in which they were added.
    Device** link = &m_pFirstDevice;
    while (*link != nullptr) {
        link = &(*link)->m_pNext;
    }
    *link = device;
    m_DeviceLock.Unlock();
    // Only a driverless device can become the default here, and only while none is set;
    // SetDefaultDevice can still replace it later.
    if (driver == nullptr && m_pDefaultDevice == nullptr) {
        m_pDefaultDevice = device;
    }
    return device;
}

bool Manager::AddMount(const char* basePath, Device* device)
{
    // The terminator needs room, so a 256-character path is rejected and a 255-character one is
    // accepted.
    if (Qorv::StdC::Strlen(basePath) >= kPathCapacity) {
        return false;
    }
    Mount* mount = new Mount;
    if (mount == nullptr) {
        return false;
    }
    Qorv::StdC::Strlcpy(mount->m_BasePath, basePath, kPathCapacity);
    mount->m_pDevice = device;
    m_MountLock.Lock();
    // Appending at the tail keeps insertion order, which is the order OpenOnMounts tries the
    // mounts.
    Mount** link = &m_pFirstMount;
    while (*link != nullptr) {
        link = &(*link)->m_pNext;
    }
    *link = mount;
    m_MountLock.Unlock();
    return true;
}

void Manager::StopDevice(Device* device)
{
    if (device != nullptr) {
        device->Stop();
    }
}

void Manager::SetThreadParameters(const Qorv::Thread::ThreadParameters& parameters)
{
    m_ThreadParameters = parameters;
    // The name is copied into the manager's own 32-byte buffer and the stored parameters point at
    // that copy, so the caller's string need not outlive the call. A null name becomes empty and
    // anything longer than 31 characters is cut.
    Qorv::StdC::Strlcpy(
        m_ThreadName, parameters.mpName ? parameters.mpName : "", sizeof(m_ThreadName));
    m_ThreadParameters.mpName = m_ThreadName;
}

bool Manager::SetCurrentDirectory(const char* directory)
{
    // The same fit rule as AddMount applies: the length must stay below kPathCapacity.
    if (Qorv::StdC::Strlen(directory) >= kPathCapacity) {
        return false;
    }
    Qorv::StdC::Strlcpy(m_CurrentDirectory, directory, kPathCapacity);
    return true;
}

void* Manager::Allocate(size_t size)
{
    // Allocate and Free each choose the allocator when called, so a block must be freed while
    // sAllocator is what it was when the block was allocated.
    Qorv::Allocator::ICoreAllocator* allocator
        = sAllocator ? sAllocator : Qorv::Allocator::ICoreAllocator::GetDefaultAllocator();
    return allocator->Alloc(size, kAllocName, 0, kAllocAlignment, 0);
}

void Manager::Free(void* block)
{
    // Freeing null does nothing.
    if (block == nullptr) {
        return;
    }
    Qorv::Allocator::ICoreAllocator* allocator
        = sAllocator ? sAllocator : Qorv::Allocator::ICoreAllocator::GetDefaultAllocator();
    allocator->Free(block, 0);
}

} // namespace tq::core::filesys
