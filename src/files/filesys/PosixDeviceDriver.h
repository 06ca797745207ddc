#pragma once
// Device driver over host files, read-only. A path's "name:" prefix is
// dropped and the rest is taken below the root directory given at
// construction (or as it stands with an empty root). Reads are synchronous.
// The open flags are ignored.

#include "core/thread/Futex.h"
#include "files/filesys/DeviceDriver.h"

namespace tq::core::filesys {

class PosixDeviceDriver : public DeviceDriver {
public:
    static constexpr int kMaxOpenFiles = 64;
    static constexpr int kRootCapacity = 256;

    // `preferredReadSize` 0 keeps the base's default.
    explicit PosixDeviceDriver(const char* rootDirectory = "", uint32_t preferredReadSize = 0);
    ~PosixDeviceDriver() override; // closes what is still open

    int GetState() override { return 1; }
    uint32_t Open(const char* path, unsigned flags, Handle** redirect) override;
    void Close(uint32_t fileId, DeviceDriver* realDriver, uint32_t realFileId) override;
    int64_t Read(uint32_t fileId, void* buffer, uint32_t count, DeviceDriver* realDriver,
        uint32_t realFileId) override;
    int64_t Seek(uint32_t fileId, int64_t offset, int mode, DeviceDriver* realDriver,
        uint32_t realFileId) override;
    int64_t GetSize(uint32_t fileId, DeviceDriver* realDriver, uint32_t realFileId) override;
    uint32_t GetPreferredReadSize() override;

private:
    int Descriptor(uint32_t fileId);
    bool HostPath(const char* path, char* out, size_t capacity) const;

    char m_Root[kRootCapacity] {};
    uint32_t m_PreferredReadSize = 0;
    int m_Descriptors[kMaxOpenFiles];
    Qorv::Thread::Futex m_Lock;
};

} // namespace tq::core::filesys
