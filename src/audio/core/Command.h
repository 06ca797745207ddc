#pragma once
// Commands: records that client threads write into the system's command
// buffers and that the mixing side executes at the start of the next frame.
// The first word of a record is its handler, which returns the number of
// bytes the record occupies. Records are pointer-aligned; on a 64-bit host
// every word of a record is 8 bytes, so records are larger than the 32-bit
// sizes of 8 to 20 bytes.

#include <cstdint>
#include <new>

namespace Qorv::Audio::Core {

struct Command;
using CommandHandler = unsigned (*)(Command* record);

struct Command {
    CommandHandler mpHandler;
};

// Records are padded to this many bytes.
inline constexpr unsigned kCommandAlignment = 8;

constexpr unsigned CommandSize(unsigned bytes)
{
    return (bytes + kCommandAlignment - 1) & ~(kCommandAlignment - 1);
}

// A record of type T whose handler returns its own size.
template <class T> unsigned CommandSizeOf()
{
    return CommandSize(sizeof(T));
}

struct CommandBuffer {
    uint32_t mCapacity;
    uint32_t mUsed;
    CommandBuffer* mpNext;
    uint8_t* mpData;
};

// A deferred command: queued while the buffers run, executed after them.
struct DeferredCommand {
    CommandHandler mpHandler; // System::DeferredCommandHandler
    void* mpArgument;
    DeferredCommand* mpNext;
    class System* mpSystem;
    CommandHandler mpRealHandler; // called with this record
};

} // namespace Qorv::Audio::Core
