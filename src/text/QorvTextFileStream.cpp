/*
 * Self-freeing file streams: Create builds one in allocator memory, marks that allocator as owner
 * and gives the caller one reference, and Release frees the stream through that owner.
 */
#include "text/QorvTextFileStream.h"

#include "core/allocator/ICoreAllocator.h"

#include <new>

namespace Qorv::IO {

QorvTextFileStream::QorvTextFileStream(const char16_t* path16)
    : FileStream(path16)
{
}

int QorvTextFileStream::AddRef()
{
    return ++m_refCount;
}

int QorvTextFileStream::Release()
{
    if (m_refCount >= 2) {
        return --m_refCount;
    }
    // At a count of 1 or 0 the count is not lowered; the allocator is read into a local first
    // because the member is gone once the destructor runs.
    if (Allocator::ICoreAllocator* allocator = mpAllocator) {
        this->~QorvTextFileStream();
        allocator->Free(this, 0);
    }
    return 0;
}

QorvTextFileStream* QorvTextFileStream::Create(
    Allocator::ICoreAllocator* allocator, const char16_t* path16)
{
    void* memory = allocator->Alloc(sizeof(QorvTextFileStream), "QorvText/FileStream", 0);
    if (!memory) {
        return nullptr;
    }
    auto* stream = new (memory) QorvTextFileStream(path16);
    stream->mpAllocator = allocator;
    stream->AddRef();
    return stream;
}

} // namespace Qorv::IO
