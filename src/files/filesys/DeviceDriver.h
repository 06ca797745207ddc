#pragma once
// A source of files on a device. File ids are nonzero 32-bit values chosen by
// the driver. The "real" driver and file id passed to Close, Read, Seek and
// GetSize are those of the handle that really holds the file (see Open's
// redirect); a driver that never redirects may ignore them. Calls come from
// device reader threads, so a driver shared by several devices locks itself.

#include <cstdint>

namespace tq::core::filesys {

class Device;
class Handle;

class DeviceDriver {
public:
    static constexpr int kMaxNames = 4;
    static constexpr int kNameCapacity = 16; // 15 characters ending with ':'

    virtual ~DeviceDriver() = default;

    // 1 when the device can be used.
    virtual int GetState() = 0;
    // Nonzero file id, or 0 on failure; may set `redirect` to another handle
    // that really holds the file.
    virtual uint32_t Open(const char* path, unsigned flags, Handle** redirect) = 0;
    virtual void Close(uint32_t fileId, DeviceDriver* realDriver, uint32_t realFileId) = 0;
    // Bytes read, or -1 when the read finishes asynchronously (see BeginAsync).
    virtual int64_t Read(uint32_t fileId, void* buffer, uint32_t count, DeviceDriver* realDriver,
        uint32_t realFileId)
        = 0;
    // `mode` 0 seeks from the start; returns the new position.
    virtual int64_t Seek(
        uint32_t fileId, int64_t offset, int mode, DeviceDriver* realDriver, uint32_t realFileId)
        = 0;
    virtual int64_t GetSize(uint32_t fileId, DeviceDriver* realDriver, uint32_t realFileId) = 0;
    // Position of the file's first byte on the device; orders reads only.
    virtual uint64_t GetBasePosition(uint32_t /*fileId*/) { return 0; }
    virtual uint32_t GetPreferredReadSize() { return 0x10000; }
    // After Read answered -1: a token for the read in flight.
    virtual uint32_t BeginAsyncCompletion(uint32_t /*fileId*/) { return 0; }
    // The result of the read behind `token`; false when it failed.
    virtual bool FetchAsyncResult(uint32_t token, int64_t* bytesRead);
    // The device whose thread processes the completion behind `token`.
    virtual Device* GetCompletionDevice(uint32_t /*token*/) { return nullptr; }

    // Names end with ':' ("host:"); the first names the device and its thread.
    // False when the table is full or the name does not fit.
    bool AddName(const char* name);
    int GetNameCount() const { return m_nNames; }
    const char* GetName(int index) const;

private:
    char m_Names[kMaxNames][kNameCapacity] {};
    int m_nNames = 0;
};

} // namespace tq::core::filesys
