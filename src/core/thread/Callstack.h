#pragma once
// Return addresses of the calling thread, from the frame-pointer chain. Code
// built without frame pointers yields a short (possibly empty) list.

#include <cstddef>

namespace Qorv::Thread {

// A starting point for a walk: a frame pointer and the program counter of
// that frame (the first entry of the walk).
struct CallstackContext {
    void* mpFramePointer = nullptr;
    void* mpProgramCounter = nullptr;
};

// Stores an address inside the calling function (the return address of this call).
void GetInstructionPointer(void*& pointer);

// Writes at most `max` return addresses to `out`, innermost first, and returns
// how many were written. Without a context the walk starts at the caller and
// stays inside the thread's stack; with one it stays within 1 MiB either side
// of the context's frame pointer.
size_t GetCallstack(void** out, size_t max, const CallstackContext* context = nullptr);

} // namespace Qorv::Thread
