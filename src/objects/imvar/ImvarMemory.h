#pragma once
// Memory and stream helpers of the image import library.

#include <cstdint>

namespace Qorv::IO {
class IStream;
}

namespace Qorv::Imvar {

// n bytes aligned to 16 from the default allocator ("QorvImvar/galloc");
// null for a negative n or when memory ran out.
void* galloc(long n);
// Frees a block of galloc (null is ignored); returns 1.
int gfree(void* block);
// Reads up to n bytes; a negative n reads nothing. Returns the bytes read.
long gread(IO::IStream* stream, void* buffer, long n);
// Moves to `position` from the start; true on success.
bool gseek(IO::IStream* stream, long position);

} // namespace Qorv::Imvar
