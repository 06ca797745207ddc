#pragma once
// An action attached to a job's start or end, or run directly. Store and
// call events act on plain words; a barrier releases one dependency of the
// job it was made for.

#include <atomic>
#include <cstdint>

namespace Qorv::Jobs {

class Event {
public:
    enum Kind : uint32_t {
        kKindNone = 0,
        kKindStore = 1, // stores argument 1 at the word at argument 0
        kKindCall = 2, // calls argument 0 as a Function with argument 1
        kKindStoreWord = 3, // as kKindStore
        kKindBarrier = 0x80000001, // made by JobInstanceHandle::AddBarrier
    };

    using Function = void (*)(unsigned long argument);

    Event() = default;
    Event(uint32_t kind, unsigned long argument0, unsigned long argument1,
        std::atomic<int32_t>* counter = nullptr);

    // With a counter, lowers it and acts only when it reaches 0. A store
    // target must be an aligned unsigned long; it is written atomically.
    void Run() const;

    uint32_t mKind = kKindNone;
    std::atomic<int32_t>* mpCounter = nullptr;
    unsigned long mArgument0 = 0;
    unsigned long mArgument1 = 0;

private:
    void Act() const;
};

} // namespace Qorv::Jobs
