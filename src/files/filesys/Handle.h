#pragma once
// One open file. Handles are made by the open step on a reader thread from
// Manager::sAllocator and freed by the close step.

#include <cstdint>

namespace tq::core::filesys {

class Device;
class DeviceDriver;

class Handle {
public:
    static constexpr int kMountNameCapacity = 16;

    // Opens `path` on `device`; the default device searches the mounts.
    // m_FileId 0 means failure.
    Handle(const char* path, unsigned flags, Device* device);

    // A handle allocated from the manager's allocator and opened; null when
    // the allocation or the open failed.
    static Handle* Create(const char* path, unsigned flags, Device* device);
    // Closes the file through its driver and frees the handle.
    static void Destroy(Handle* handle);

    Handle* m_pRealHandle = nullptr; // the driver's redirect, else this
    uint32_t m_FileId = 0;
    Device* m_pDevice = nullptr; // device of the real handle
    DeviceDriver* m_pDriver = nullptr; // driver that opened the file
    int64_t m_Size = 0;
    int64_t m_Position = 0; // after the last seek
    // Device part of the opened path (before its colon, at most 14
    // characters), "/" without a colon; empty when opened without a mount.
    char m_MountName[kMountNameCapacity] {};

private:
    bool OpenOnDevice(const char* path, unsigned flags, Device* device);
    bool OpenOnMounts(const char* path, unsigned flags);
    void SetMountName(const char* fullPath);
    void Finish(Handle* redirect, Device* device);
};

} // namespace tq::core::filesys
