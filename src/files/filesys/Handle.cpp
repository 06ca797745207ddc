/*
 * Opens one file, either on the given device through its driver or, for the manager's default
 * device, by trying each mount in list order. Create builds the handle with placement new in
 * memory from Manager::Allocate and throws it away when the open left m_FileId at 0. Destroy
 * closes the file through the driver that opened it and returns the memory. After a successful
 * open, Finish records the driver's redirect handle (or the handle itself) as the real handle,
 * takes the device from it, and stores the size the driver reports, clamped at 0.
 */
#include "files/filesys/Handle.h"

#include "core/stdc/Printf.h"
#include "core/stdc/StringFunctions.h"
#include "files/filesys/Device.h"
#include "files/filesys/DeviceDriver.h"
#include "files/filesys/Manager.h"
#include "files/filesys/PathRoot.h"

#include <new>

namespace tq::core::filesys {

Handle::Handle(const char* path, unsigned flags, Device* device)
{
    Manager* manager = Manager::sInstance;
    // A null device leaves m_FileId at 0, so Create discards the handle.
    if (device == nullptr) {
        return;
    }
    // Only the default device searches the mounts; with no manager instance every device goes
    // straight to its driver.
    if (manager != nullptr && device == manager->GetDefaultDevice()) {
        OpenOnMounts(path, flags);
    } else {
        OpenOnDevice(path, flags, device);
    }
}

Handle* Handle::Create(const char* path, unsigned flags, Device* device)
{
    void* memory = Manager::Allocate(sizeof(Handle));
    if (memory == nullptr) {
        return nullptr;
    }
    Handle* handle = new (memory) Handle(path, flags, device);
    // m_FileId 0 is the constructor's only failure signal; the destructor runs explicitly because
    // the object lives in raw allocator memory.
    if (handle->m_FileId == 0) {
        handle->~Handle();
        Manager::Free(memory);
        return nullptr;
    }
    return handle;
}

void Handle::Destroy(Handle* handle)
{
    if (handle == nullptr) {
        return;
    }
    // A handle that never opened is only freed. The close also passes the real handle's driver and
    // file id.
    if (handle->m_FileId != 0 && handle->m_pDriver != nullptr) {
        DeviceDriver* realDriver = handle->m_pDevice ? handle->m_pDevice->GetDriver() : nullptr;
        handle->m_pDriver->Close(handle->m_FileId, realDriver, handle->m_pRealHandle->m_FileId);
    }
    handle->~Handle();
    Manager::Free(handle);
}

bool Handle::OpenOnDevice(const char* path, unsigned flags, Device* device)
{
    DeviceDriver* driver = device->GetDriver();
    if (driver == nullptr) {
        return false;
    }
    Handle* redirect = nullptr;
    // The driver may point redirect at another handle; an id of 0 means the open failed.
    uint32_t fileId = driver->Open(path, flags, &redirect);
    if (fileId == 0) {
        return false;
    }
    m_FileId = fileId;
    m_pDriver = driver;
    // Finish reads m_pDriver and m_FileId, so both must be set first.
    Finish(redirect, device);
    return true;
}

bool Handle::OpenOnMounts(const char* path, unsigned flags)
{
    Manager* manager = Manager::sInstance;
    char fullPath[Manager::kPathCapacity];
    // The lock is held for the whole walk, so the mount list cannot change while it is searched.
    manager->GetMountLock().Lock();
    bool opened = false;
    for (Manager::Mount* mount = manager->GetFirstMount(); mount && !opened;
         mount = mount->m_pNext) {
        Device* device = mount->m_pDevice;
        // Mounts of the default device, and devices without a driver, cannot open files
        // themselves.
        if (device == nullptr || device == manager->GetDefaultDevice() || !device->GetDriver()) {
            continue;
        }
        // A device is started on first use; a failed start skips only this mount.
        if (!device->IsStarted() && !device->Start()) {
            continue;
        }
        // A leading separator keeps the path as it is; otherwise it is joined to the base, e.g.
        // "data:" and "a.bin" give "data:/a.bin".
        int length = IsDirectorySeparator(path[0])
            ? int(Qorv::StdC::Strlcpy(fullPath, path, sizeof(fullPath)))
            : Qorv::StdC::Snprintf(fullPath, sizeof(fullPath), "%s/%s", mount->m_BasePath, path);
        // A truncated or failed path skips this mount.
        if (length < 0 || length >= Manager::kPathCapacity) {
            continue;
        }
        // The first mount that opens the file wins, and the loop condition stops the search.
        opened = OpenOnDevice(fullPath, flags, device);
        if (opened) {
            SetMountName(fullPath);
        }
    }
    manager->GetMountLock().Unlock();
    return opened;
}

void Handle::SetMountName(const char* fullPath)
{
    // For example, "data:/a.bin" gives "data". A longer prefix is cut to 14 characters: the
    // capacity of 16 less 2, with Strlcpy given length + 1 for the terminator.
    const char* colon = Qorv::StdC::Strchr(fullPath, ':');
    if (colon == nullptr) {
        Qorv::StdC::Strlcpy(m_MountName, "/", sizeof(m_MountName));
        return;
    }
    size_t length = size_t(colon - fullPath);
    if (length > kMountNameCapacity - 2) {
        length = kMountNameCapacity - 2;
    }
    Qorv::StdC::Strlcpy(m_MountName, fullPath, length + 1);
}

void Handle::Finish(Handle* redirect, Device* device)
{
    m_pRealHandle = redirect ? redirect : this;
    m_pDevice = redirect ? redirect->m_pDevice : device;
    DeviceDriver* realDriver = m_pDevice ? m_pDevice->GetDriver() : nullptr;
    int64_t size = m_pDriver->GetSize(m_FileId, realDriver, m_pRealHandle->m_FileId);
    m_Size = size > 0 ? size : 0;
}

} // namespace tq::core::filesys
