#pragma once
// Tagged allocation entry points of the engine; they forward to the C
// library and ignore the tag.

#include <cstddef>

namespace tarnex {

class TXMemoryTracking {
public:
    static void* malloc(size_t size, int tag);
    static void free(void* pointer, int tag);
    static void setOption(int option, bool enabled);
};

} // namespace tarnex
