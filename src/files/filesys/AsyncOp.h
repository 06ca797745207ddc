#pragma once
// One open, read or close, owned by the caller, who must not free or refill
// it until it finished (status nonzero). It is queued on a device and carried
// out step by step on the device's reader thread, which then calls the
// callback (under the device's completion mutex: a callback must not wait on
// an unfinished op of the same device).

#include <atomic>
#include <cstdint>

namespace tq::core::filesys {

class Device;
class Handle;

class AsyncOp {
public:
    using Callback = void (*)(AsyncOp* op);
    using Step = int (*)(AsyncOp* op);

    static constexpr int kPathCapacity = 256;
    // Status values; after a completed step the step's result (kSuccess).
    static constexpr int kPending = 0;
    static constexpr int kSuccess = 1;
    static constexpr int kCancelled = -1;
    static constexpr int kFailed = -2; // not queued, or the open failed

    AsyncOp() = default;
    AsyncOp(const AsyncOp&) = delete;
    AsyncOp& operator=(const AsyncOp&) = delete;

    // Each fills the op and queues it; false when it was not queued (status
    // -2, no callback). A refused Close still closes and frees the handle.
    bool Open(const char* path, unsigned flags, Callback callback, void* userData, int priority);
    bool Close(Handle* handle, Callback callback, void* userData, int priority);
    bool Read(Handle* handle, void* buffer, unsigned long long offset, unsigned long long size,
        Callback callback, void* userData, int priority);
    // Changes the priority and re-queues the op if it is still queued.
    void SetPriority(int priority);

    int GetStatus() const { return m_Status.load(); }

    static void DefaultAsyncOpCallback(AsyncOp* op);
    static int DoOpen(AsyncOp* op);
    static int DoClose(AsyncOp* op);
    static int DoRead(AsyncOp* op);
    static int ProcessRead(AsyncOp* op);

    AsyncOp* m_pNext = nullptr; // queue links
    AsyncOp* m_pPrev = nullptr;
    std::atomic<int32_t> m_Status {kSuccess}; // nothing pending before the first use
    std::atomic<bool> m_bCancelled {false};
    bool m_bIsRead = false;
    std::atomic<int32_t> m_Priority {0}; // higher runs first; also changed by Device::Requeue
    Handle* m_pHandle = nullptr;
    void* m_pUserData = nullptr;
    Callback m_Callback = &DefaultAsyncOpCallback;
    uint32_t m_Flags = 0;
    uint64_t m_Offset = 0; // next file offset to read
    uint64_t m_Remaining = 0;
    uint8_t* m_pBuffer = nullptr; // next byte to fill
    int64_t m_BytesDone = 0;
    Device* m_pDevice = nullptr;
    Step m_Step = nullptr;
    uint32_t m_AsyncToken = 0;
    Device* m_pCompletionDevice = nullptr;
    bool m_bRecordTime = false;
    char m_Path[kPathCapacity] {};

private:
    void Fill(Callback callback, void* userData, int priority, Step step);
    bool Queue(Device* device);
};

} // namespace tq::core::filesys
