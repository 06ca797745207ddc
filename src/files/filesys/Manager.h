#pragma once
// The file-system manager: owns the devices, the mounts searched by the
// default device, and the settings the devices read. One instance is reached
// through sInstance (set by the first manager constructed, cleared by its
// destructor). Set it up on one thread before any operation is queued.

#include "core/allocator/ICoreAllocator.h"
#include "core/thread/Futex.h"
#include "core/thread/ThreadParameters.h"
#include "files/filesys/Profiler.h"

#include <cstddef>
#include <cstdint>

namespace tq::core::filesys {

class AsyncOp;
class Device;
class DeviceDriver;

class Manager {
public:
    static constexpr int kPathCapacity = 256;

    struct Mount {
        Mount* m_pNext = nullptr;
        char m_BasePath[kPathCapacity] {};
        Device* m_pDevice = nullptr;
    };

    // Called just before an open is queued with the operation, its path
    // (kPathCapacity characters, may be rewritten) and its open flags.
    using OpenHook = void (*)(AsyncOp* op, char* path, unsigned* flags);

    Manager();
    ~Manager(); // stops and destroys every device
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // Appends a device served by `driver` (owned by the caller, who keeps it
    // alive longer than the manager). A null driver makes a device that only
    // searches the mounts; the first such device becomes the default device.
    Device* AddDevice(DeviceDriver* driver, bool shared = false);
    // Appends a mount; false when the base path does not fit.
    bool AddMount(const char* basePath, Device* device);
    // Stops the device's thread; operations still queued finish with -2.
    void StopDevice(Device* device);

    void SetThreadParameters(const Qorv::Thread::ThreadParameters& parameters);
    const Qorv::Thread::ThreadParameters& GetThreadParameters() const { return m_ThreadParameters; }
    void SetMaxReadSize(uint32_t bytes) { m_MaxReadSize = bytes; }
    uint32_t GetMaxReadSize() const { return m_MaxReadSize; }
    void SetDefaultDevice(Device* device) { m_pDefaultDevice = device; }
    Device* GetDefaultDevice() const { return m_pDefaultDevice; }
    // False when the text does not fit.
    bool SetCurrentDirectory(const char* directory);
    const char* GetCurrentDirectory() const { return m_CurrentDirectory; }
    void SetReadOrderMode(int mode) { m_ReadOrderMode = mode; }
    int GetReadOrderMode() const { return m_ReadOrderMode; }
    void SetOpenHook(OpenHook hook) { m_OpenHook = hook; }
    OpenHook GetOpenHook() const { return m_OpenHook; }

    Qorv::Thread::Futex& GetMountLock() { return m_MountLock; }
    Mount* GetFirstMount() const { return m_pFirstMount; }
    Qorv::Thread::Futex& GetDeviceLock() { return m_DeviceLock; }
    Device* GetFirstDevice() const { return m_pFirstDevice; }

    // Handles and stream chunk records come from sAllocator (the default
    // allocator when null); Free takes what Allocate returned, or null.
    static void* Allocate(size_t size);
    static void Free(void* block);

    static Manager* sInstance;
    static Qorv::Allocator::ICoreAllocator* sAllocator;
    static DefaultProfiler sDefaultProfilerInstance;
    static Profiler* sFileSysProfiler;
    static uint32_t sFileSysProfilerContext;

private:
    Mount* m_pFirstMount = nullptr;
    Qorv::Thread::Futex m_MountLock;
    Device* m_pFirstDevice = nullptr;
    Qorv::Thread::Futex m_DeviceLock;
    Qorv::Thread::ThreadParameters m_ThreadParameters;
    char m_ThreadName[32] {};
    uint32_t m_MaxReadSize = 0x100000;
    Device* m_pDefaultDevice = nullptr;
    char m_CurrentDirectory[kPathCapacity] {};
    int m_ReadOrderMode = 0;
    OpenHook m_OpenHook = nullptr;
};

} // namespace tq::core::filesys
