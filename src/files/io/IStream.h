#pragma once
// The byte-stream interface that every reader and writer of stored data goes
// through. Nothing throws: operations return a flag, a count or
// kSizeTypeError, and a stream keeps a state code of its last failure
// (kStateSuccess, kStateNotOpen, or the host's error number after a failed
// open or seek). Sizes and positions are 32-bit; positions are signed.
// A stream is used by one thread at a time.

#include <cstdint>

namespace Qorv::IO {

enum PositionType : int {
    kPositionBegin = 0, // from the start
    kPositionCurrent = 1, // from the current position
    kPositionEnd = 2 // from the end
};

// Byte order of stored values: kEndianLittle is the processor's own order;
// any other value asks the readers to swap.
enum Endian : int { kEndianBig = 0, kEndianLittle = 1 };

// Access mode of a stream (also the result of GetAccessFlags).
enum AccessMode : int { kAccessNone = 0, kAccessRead = 1, kAccessWrite = 2, kAccessReadWrite = 3 };

// How FileStream::Open treats an existing or missing file.
enum CreateMode : int {
    kCreateNew = 1, // create; fail when it exists
    kCreateAlways = 2, // create or truncate
    kOpenExisting = 3, // fail when missing
    kOpenAlways = 4, // create when missing
    kTruncateExisting = 5, // truncate; fail when missing
    kCreateDefault = 6 // kOpenAlways when writing, else kOpenExisting
};

constexpr uint32_t kSizeTypeError = 0xFFFFFFFF;
constexpr int kStateSuccess = 0;
constexpr int kStateError = -1;
constexpr int kStateNotOpen = -2;

class IStream {
public:
    virtual ~IStream() = default;

    // Reference counting: returns the new count; the last Release destroys
    // the stream (objects on the stack are never released).
    virtual int AddRef() = 0;
    virtual int Release() = 0;

    virtual uint32_t GetType() const = 0;
    // Bit 0 readable, bit 1 writable.
    virtual int GetAccessFlags() const = 0;
    virtual int GetState() const = 0;
    virtual bool Close() = 0;
    // kSizeTypeError on failure.
    virtual uint32_t GetSize() const = 0;
    virtual bool SetSize(uint32_t size) = 0;
    // kPositionCurrent gives 0; kPositionEnd gives position - size (0 or negative).
    virtual int32_t GetPosition(PositionType type = kPositionBegin) const = 0;
    virtual bool SetPosition(int32_t offset, PositionType type = kPositionBegin) = 0;
    // Bytes from the position to the end.
    virtual uint32_t GetAvailable() const = 0;
    // Bytes read, 0 at the end, kSizeTypeError on failure.
    virtual uint32_t Read(void* buffer, uint32_t size) = 0;
    virtual bool Flush() = 0;
    // True when every byte was written.
    virtual bool Write(const void* data, uint32_t size) = 0;
};

} // namespace Qorv::IO
