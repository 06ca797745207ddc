#pragma once
// A stream over a file of the host file system. The stream starts closed
// (state kStateNotOpen); Open gives it a descriptor and state kStateSuccess;
// a failed open, size query, truncation or seek leaves the host's error
// number as the state, a failed write kStateError.

#include "files/io/IStream.h"

#include <cstddef>

namespace Qorv::IO {

class FileStream : public IStream {
public:
    static constexpr uint32_t kTypeFileStream = 0x34722300;
    // Bytes of the stored UTF-8 path, terminator included.
    static constexpr size_t kMaxPathLength = 1024;

    // A path that does not fit in kMaxPathLength - 1 bytes is not kept: the
    // stream then has no path and Open refuses it.
    explicit FileStream(const char* path8 = nullptr);
    explicit FileStream(const char16_t* path16);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int AddRef() override;
    // Deletes the stream when the count is below 2 (and returns 0).
    int Release() override;
    uint32_t GetType() const override { return kTypeFileStream; }
    int GetAccessFlags() const override { return mnAccess; }
    int GetState() const override { return mnState; }
    bool Close() override;
    uint32_t GetSize() const override;
    bool SetSize(uint32_t size) override;
    int32_t GetPosition(PositionType type = kPositionBegin) const override;
    bool SetPosition(int32_t offset, PositionType type = kPositionBegin) override;
    uint32_t GetAvailable() const override;
    uint32_t Read(void* buffer, uint32_t size) override;
    bool Flush() override;
    bool Write(const void* data, uint32_t size) override;

    // Store a new path while closed and given a path; otherwise do nothing.
    void SetPath(const char* path8);
    void SetPath(const char16_t* path16);
    void SetPath(const char32_t* path32);
    // Convert the path into the buffer (truncated, always terminated) and
    // return the full converted length (-1 when the stored path is not UTF-8).
    long GetPath(char* path8, size_t capacity) const;
    long GetPath(char16_t* path16, size_t capacity) const;
    long GetPath(char32_t* path32, size_t capacity) const;

    // Opens with an AccessMode, a CreateMode and sharing and usage hints
    // (stored, not acted on). True at once when already open; false for
    // access 0, an empty path, a path ending in '/' or naming a directory
    // (state unchanged), or when the host refuses (state = error number).
    bool Open(int access, int creation, int sharing, int usage);

private:
    template <typename Char> void StorePath(const Char* path);
    bool PathIsOpenable() const;

    int mnDescriptor = -1;
    char mPath8[kMaxPathLength] = {};
    int mnRefCount = 0;
    int mnAccess = kAccessNone;
    int mnCreation = 0;
    int mnShare = 0;
    int mnUsage = 0;
    mutable int mnState = kStateNotOpen;
};

} // namespace Qorv::IO
