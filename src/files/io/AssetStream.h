#pragma once
// A read-only stream over a file of the application bundle, either as a
// plain file stream (kModeFile, opened by Open) or as a memory copy of the
// whole file made at construction (kModeMemory). Callers build the full path
// themselves (StorageDirectory::GetAppBundledResourceDirectory + name) and
// test Open() before reading. Reference counts are those of the inner
// stream: the asset's own reference keeps it alive, and the Release that
// brings the inner count back to that one reference destroys both.

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"

namespace Qorv::IO {

class AssetStream : public IStream {
public:
    enum Mode : int { kModeFile = 0, kModeMemory = 1 };
    // Characters of the stored path (after collapsing doubled separators).
    static constexpr unsigned kMaxPathLength = 511;
    static constexpr uint32_t kCopyPieceSize = 10000;
    static constexpr uint32_t kInitialCopyCapacity = 1024;

    // `allocator` is for the memory copy (the library's when null).
    AssetStream(const char* path, Mode mode, Allocator::ICoreAllocator* allocator = nullptr);
    ~AssetStream() override;
    AssetStream(const AssetStream&) = delete;
    AssetStream& operator=(const AssetStream&) = delete;

    // Collapses runs of one separator character ('/' or '\') and makes the
    // inner stream. A path longer than kMaxPathLength is not opened: a cut
    // path would name another file.
    void Init(const char16_t* path);
    // The whole file as a growable memory stream, or null when the file cannot
    // be opened or read.
    IStream* CreateMemoryStreamFromFile(const char16_t* path);
    // kModeFile: opens the file for reading; else whether the copy exists.
    bool Open();

    int AddRef() override;
    int Release() override;
    uint32_t GetType() const override;
    int GetAccessFlags() const override;
    int GetState() const override;
    bool Close() override;
    uint32_t GetSize() const override;
    bool SetSize(uint32_t) override { return false; }
    int32_t GetPosition(PositionType type = kPositionBegin) const override;
    bool SetPosition(int32_t offset, PositionType type = kPositionBegin) override;
    uint32_t GetAvailable() const override;
    uint32_t Read(void* buffer, uint32_t size) override;
    bool Flush() override;
    bool Write(const void*, uint32_t) override { return false; }

    IStream* GetInnerStream() const { return mpStream; }

private:
    Mode mnMode;
    IStream* mpStream = nullptr;
    Allocator::ICoreAllocator* mpAllocator;
    // Reference count used only while there is no inner stream.
    int mnOwnRefCount = 0;
};

} // namespace Qorv::IO
