/*
 * Gives each package entry a window onto the shared package file: m_offset and m_size bound the
 * window, and m_cursor holds the absolute position of the next read. Before reading,
 * BecomeCurrentUser seeks the shared file to this entry's cursor unless this entry was the last to
 * position it. Open, Close and SetPosition drop that claim, so the next read seeks again.
 */
#include "gfx/lumora/cPackageStream.h"

#include "gfx/lumora/cPackageFile.h"

namespace Lumora {

using Qorv::IO::PositionType;

cPackageStream::cPackageStream(cPackageFile* file)
    : AssetStream(nullptr, kModeMemory)
    , m_file(file)
{
    // Keeps the package file alive for as long as any of its entries exists.
    m_file->AddRef();
}

cPackageStream::~cPackageStream()
{
    // The file must not keep pointing at a destroyed stream, because BecomeCurrentUser writes
    // through that pointer.
    if (m_file->CurrentUser() == this)
        m_file->SetCurrentUser(nullptr);
    m_file->Release();
}

void cPackageStream::SetEntry(uint32_t offset, uint32_t size)
{
    m_offset = offset;
    m_size = size;
    m_cursor = offset;
}

int cPackageStream::AddRef()
{
    return ++m_refCount;
}

int cPackageStream::Release()
{
    const int count = --m_refCount;
    if (count <= 0)
        delete this;
    return count;
}

uint32_t cPackageStream::GetType() const
{
    return m_file->GetType();
}

int cPackageStream::GetState() const
{
    return m_file->GetState();
}

bool cPackageStream::Open()
{
    // A rewound current user must seek again before its next read.
    if (m_file->CurrentUser() == this)
        m_file->SetCurrentUser(nullptr);
    m_cursor = m_offset;
    return true;
}

bool cPackageStream::Close()
{
    return Open();
}

int32_t cPackageStream::GetPosition(PositionType type) const
{
    switch (type) {
    case Qorv::IO::kPositionBegin:
        return int32_t(m_cursor - m_offset);
    case Qorv::IO::kPositionEnd:
        return int32_t(m_offset + m_size - m_cursor);
    default:
        return 0;
    }
}

bool cPackageStream::SetPosition(int32_t offset, PositionType type)
{
    int64_t target = 0;
    switch (type) {
    case Qorv::IO::kPositionBegin:
        target = int64_t(m_offset) + offset;
        break;
    case Qorv::IO::kPositionEnd:
        // From the end, offset counts backwards: with m_offset 100, m_size 50 and offset 10 the
        // target is 140.
        target = int64_t(m_offset) + m_size - offset;
        break;
    case Qorv::IO::kPositionCurrent:
        target = int64_t(m_cursor) + offset;
        break;
    default:
        return false;
    }
    // The end of the entry itself, 150 in that example, is allowed; 151 is refused.
    if (target < m_offset || target > int64_t(m_offset) + m_size)
        return false;
    m_cursor = uint32_t(target);
    if (m_file->CurrentUser() == this)
        m_file->SetCurrentUser(nullptr);
    return BecomeCurrentUser();
}

uint32_t cPackageStream::GetAvailable() const
{
    return m_offset + m_size - m_cursor;
}

bool cPackageStream::BecomeCurrentUser()
{
    cPackageStream* user = m_file->CurrentUser();
    if (user == this)
        return true;
    if (user != nullptr)
        user->m_cursor = uint32_t(m_file->GetPosition(Qorv::IO::kPositionBegin));
    m_file->SetCurrentUser(this);
    return m_file->SetPosition(int32_t(m_cursor), Qorv::IO::kPositionBegin);
}

uint32_t cPackageStream::Read(void* buffer, uint32_t size)
{
    // The check is all or nothing and done in 64 bits: at cursor 140 of an entry ending at 150, a
    // 20-byte read returns 0.
    if (uint64_t(m_cursor) + size > uint64_t(m_offset) + m_size)
        return 0;
    if (!BecomeCurrentUser()) {
        // After a failed seek or read the file position is unknown, so no stream may skip its next
        // seek.
        m_file->SetCurrentUser(nullptr);
        return Qorv::IO::kSizeTypeError;
    }
    const uint32_t count = m_file->Read(buffer, size);
    if (count == Qorv::IO::kSizeTypeError) {
        m_file->SetCurrentUser(nullptr);
        return count;
    }
    m_cursor += count;
    return count;
}

} // namespace Lumora
