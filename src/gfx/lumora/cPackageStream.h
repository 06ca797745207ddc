#pragma once
// One entry of a mounted package, read through the package's shared file.
// Positions are relative to the entry; reads and positions never leave it.
// The entry that last positioned the shared file is its current user, so
// consecutive reads of one entry seek only once.

#include "files/io/AssetStream.h"

namespace Lumora {

class cPackageFile;

class cPackageStream : public Qorv::IO::AssetStream {
public:
    // Holds one reference on `file`; the stream's own count starts at 1.
    explicit cPackageStream(cPackageFile* file);
    ~cPackageStream() override;

    void SetEntry(uint32_t offset, uint32_t size);

    int AddRef() override;
    // At 0 the stream destroys itself.
    int Release() override;
    uint32_t GetType() const override;
    int GetAccessFlags() const override { return Qorv::IO::kAccessRead; }
    int GetState() const override;
    // Both rewind to the start of the entry; the shared file stays open.
    bool Open();
    bool Close() override;
    uint32_t GetSize() const override { return m_size; }
    int32_t GetPosition(Qorv::IO::PositionType type = Qorv::IO::kPositionBegin) const override;
    // From the end, `offset` counts backwards as a positive number. A target
    // outside the entry is refused (false, position kept).
    bool SetPosition(
        int32_t offset, Qorv::IO::PositionType type = Qorv::IO::kPositionBegin) override;
    uint32_t GetAvailable() const override;
    // Reads all `size` bytes or, when they pass the end of the entry, nothing (0).
    uint32_t Read(void* buffer, uint32_t size) override;
    bool Flush() override { return true; }

private:
    bool BecomeCurrentUser();

    cPackageFile* m_file;
    uint32_t m_offset = 0; // absolute in the package file
    uint32_t m_size = 0;
    uint32_t m_cursor = 0; // absolute position of the next read
    int m_refCount = 1;
};

} // namespace Lumora
