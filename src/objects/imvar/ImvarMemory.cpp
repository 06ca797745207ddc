/*
 * Wraps the default core allocator and an IStream for the import library. Negative sizes, null
 * pointers and stream errors become 0, null or false results.
 */
#include "objects/imvar/ImvarMemory.h"

#include "core/allocator/ICoreAllocator.h"
#include "files/io/IStream.h"

namespace Qorv::Imvar {

void* galloc(long n)
{
    if (n < 0) {
        return nullptr;
    }
    // Blocks are tagged "QorvImvar/galloc" and aligned to 16 bytes.
    return Allocator::ICoreAllocator::GetDefaultAllocator()->Alloc(
        static_cast<size_t>(n), "QorvImvar/galloc", 0, 16, 0);
}

int gfree(void* block)
{
    if (block != nullptr) {
        Allocator::ICoreAllocator::GetDefaultAllocator()->Free(block);
    }
    return 1;
}

long gread(IO::IStream* stream, void* buffer, long n)
{
    if (stream == nullptr || n <= 0) {
        return 0;
    }
    const uint32_t read = stream->Read(buffer, static_cast<uint32_t>(n));
    // The stream's error value maps to 0, so callers only compare the count read with the count
    // asked.
    return read == IO::kSizeTypeError ? 0 : static_cast<long>(read);
}

bool gseek(IO::IStream* stream, long position)
{
    return stream != nullptr && stream->SetPosition(static_cast<int32_t>(position));
}

} // namespace Qorv::Imvar
