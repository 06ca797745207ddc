// Which device serves a path: its "name:" prefix, else the first named
// device for an absolute path, else the default device.
#include "core/stdc/StringFunctions.h"
#include "files/filesys/Device.h"
#include "files/filesys/DeviceDriver.h"
#include "files/filesys/Manager.h"
#include "files/filesys/PathRoot.h"

namespace tq::core::filesys {

namespace {

constexpr size_t kPrefixCapacity = 16; // 15 characters and the terminator

bool StartsWithDot(const char* path)
{
    return path[0] == '.' && IsDirectorySeparator(path[1]);
}

void Append(char* out, const char* text)
{
    size_t used = Qorv::StdC::Strlen(out);
    // The bound is what remains of the Manager::kPathCapacity buffer, so a joined path is
    // truncated instead of overflowing.
    Qorv::StdC::Strlcpy(out + used, text, Manager::kPathCapacity - used);
}

// Appends `rest` to the current directory: after its device prefix when
// `rest` begins with a separator, else after a "/".
void JoinWithCurrent(const char* path, char* out)
{
    // Needs Manager::sInstance; GetInstance checks it before calling here.
    const char* current = Manager::sInstance->GetCurrentDirectory();
    Qorv::StdC::Strlcpy(out, current, Manager::kPathCapacity);
    const char* rest = StartsWithDot(path) ? path + 2 : path;
    if (IsDirectorySeparator(rest[0])) {
        const char* colon = Qorv::StdC::Strchr(out, ':');
        // A rest that begins with a separator keeps only the current directory's "name:" prefix.
        // For example, "host:/a/b" and "/c" give "host:/c"; without a colon the result starts
        // empty.
        out[colon ? colon - out + 1 : 0] = 0;
    } else {
        Append(out, "/");
    }
    Append(out, rest);
}

bool HasName(DeviceDriver* driver, const char* prefix)
{
    for (int i = 0; driver && i < driver->GetNameCount(); ++i) {
        // Case-insensitive comparison against the prefix, including its ':'.
        if (Qorv::StdC::Stricmp(driver->GetName(i), prefix) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

Device* Device::GetInstance(const char* path, char* fullPathOut)
{
    Manager* manager = Manager::sInstance;
    if (manager == nullptr || path == nullptr) {
        return nullptr;
    }
    if (fullPathOut != nullptr) {
        size_t length = Qorv::StdC::Strlen(path);
        // A nonzero root length means the path is already absolute, so it is copied as is.
        if (GetRootLength(path, length) != 0) {
            Qorv::StdC::Strlcpy(fullPathOut, path, Manager::kPathCapacity);
        } else {
            JoinWithCurrent(path, fullPathOut);
        }
        path = fullPathOut;
    }
    const char* colon = Qorv::StdC::Strchr(path, ':');
    Device* found = nullptr;
    if (colon != nullptr) {
        // The length includes the colon: "host:x" gives 5, and the copy bound length+1 leaves room
        // for the terminator.
        size_t length = size_t(colon - path) + 1;
        // A prefix of 16 or more characters, colon included, cannot match a driver name shorter
        // than kNameCapacity.
        if (length >= kPrefixCapacity) {
            return nullptr;
        }
        char prefix[kPrefixCapacity];
        Qorv::StdC::Strlcpy(prefix, path, length + 1);
        manager->GetDeviceLock().Lock();
        // The first device in list order whose driver has the name wins.
        for (Device* d = manager->GetFirstDevice(); d && !found; d = d->m_pNext) {
            found = HasName(d->m_pDriver, prefix) ? d : nullptr;
        }
        manager->GetDeviceLock().Unlock();
        return found;
    }
    // An absolute or "./" path without a prefix goes to the first non-default device whose driver
    // has a name; a device without a driver ends the search.
    if (IsDirectorySeparator(path[0]) || (path[0] == '.' && path[1] == '/')) {
        manager->GetDeviceLock().Lock();
        for (Device* d = manager->GetFirstDevice(); d && !found; d = d->m_pNext) {
            if (d == manager->GetDefaultDevice()) {
                continue;
            }
            if (d->m_pDriver == nullptr) {
                break;
            }
            found = d->m_pDriver->GetNameCount() > 0 ? d : nullptr;
        }
        manager->GetDeviceLock().Unlock();
        return found;
    }
    // A relative path falls back to the default device, which may be null.
    return manager->GetDefaultDevice();
}

} // namespace tq::core::filesys
