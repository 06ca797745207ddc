#pragma once
// The text library's file stream: a FileStream that, when it has an owner
// allocator, frees itself through it at its last Release (a stream without
// one is never freed by Release).

#include "files/io/FileStream.h"

namespace Qorv::Allocator {
class ICoreAllocator;
}

namespace Qorv::IO {

class QorvTextFileStream : public FileStream {
public:
    explicit QorvTextFileStream(const char16_t* path16);

    int AddRef() override;
    // Count 2 or more: subtracts 1 and returns it. Otherwise, with an owner
    // allocator, destroys and frees the stream; returns 0.
    int Release() override;

    // Makes a stream on the path from `allocator`, owned by it, with one
    // reference for the caller; null when there is no memory.
    static QorvTextFileStream* Create(Allocator::ICoreAllocator* allocator, const char16_t* path16);

    Allocator::ICoreAllocator* mpAllocator = nullptr;

private:
    int m_refCount = 0;
};

} // namespace Qorv::IO
