#pragma once
// Creating, joining and detaching pthreads, and facts about the calling thread.
// A thread handle is the pthread_t as an integer; 0 is never a live thread.

#include <cstddef>
#include <cstdint>

namespace Platform::Os {

using NativeThreadHandle = uintptr_t;
using NativeThreadEntry = void* (*)(void* argument);

struct NativeThreadAttributes {
    void* stackBase = nullptr; // caller-provided stack (with stackSize), or null
    size_t stackSize = 0; // 0: the host's default
    bool realTime = false; // ask for the FIFO real-time policy
    // Added to the middle of the FIFO priority range, clamped to the range.
    int realTimePriorityOffset = 0;
};

// Starts entry(argument). When the host refuses the real-time policy for lack
// of privilege, the thread starts with the default policy instead;
// `realTimeGranted` (optional) tells which. Returns 0 on failure.
NativeThreadHandle StartNativeThread(NativeThreadEntry entry, void* argument,
    const NativeThreadAttributes& attributes, bool* realTimeGranted = nullptr);

// Waits for the thread to end and releases it; false when the handle is invalid.
bool JoinNativeThread(NativeThreadHandle handle);
// Lets the host release the thread when it ends without being joined.
bool DetachNativeThread(NativeThreadHandle handle);

NativeThreadHandle CurrentNativeThread();

// The calling thread's stack: lowest address and size. False when unknown.
bool CurrentThreadStack(void*& lowest, size_t& size);

// True when the calling thread runs under a real-time policy; `priority` gets
// its priority within that policy's range.
bool CurrentThreadIsRealTime(int* priority = nullptr);

} // namespace Platform::Os
