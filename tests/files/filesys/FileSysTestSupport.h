#pragma once
// Helpers of the asynchronous file layer's tests: an in-memory device driver
// whose reads can be held at a gate, and an op-completion recorder.

#include "core/thread/Semaphore.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/DeviceDriver.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace FileSysTest {

class StubDriver : public tq::core::filesys::DeviceDriver {
public:
    explicit StubDriver(const char* name = "stub:", uint32_t preferredReadSize = 0x10000);

    void AddFile(const std::string& name, const std::string& bytes, uint64_t base = 0);

    // While gated, every driver read posts Entered() and waits for Release().
    void SetGated(bool gated) { m_bGated = gated; }
    void WaitEntered() { m_Entered.Wait(); }
    void Release(int reads = 1) { m_Release.Post(reads); }
    // File offsets of the driver reads so far, in order.
    std::vector<uint64_t> ReadOffsets();

    int GetState() override { return 1; }
    uint32_t Open(const char* path, unsigned flags, tq::core::filesys::Handle** redirect) override;
    void Close(uint32_t fileId, DeviceDriver*, uint32_t) override;
    int64_t Read(uint32_t fileId, void* buffer, uint32_t count, DeviceDriver*, uint32_t) override;
    int64_t Seek(uint32_t fileId, int64_t offset, int mode, DeviceDriver*, uint32_t) override;
    int64_t GetSize(uint32_t fileId, DeviceDriver*, uint32_t) override;
    uint64_t GetBasePosition(uint32_t fileId) override;
    uint32_t GetPreferredReadSize() override { return m_Preferred; }

    int OpenCount();

private:
    struct File {
        std::string mName;
        std::string mBytes;
        uint64_t mBase;
    };
    struct OpenFile {
        int mFile;
        int64_t mPosition;
        bool mOpen;
    };

    std::mutex m_Mutex;
    std::vector<File> m_Files;
    std::vector<OpenFile> m_Open;
    std::vector<uint64_t> m_ReadOffsets;
    uint32_t m_Preferred;
    std::atomic<bool> m_bGated {false};
    Qorv::Thread::Semaphore m_Entered {0};
    Qorv::Thread::Semaphore m_Release {0};
};

// Completion callback that appends the op's user data (an int tag) to a
// shared order list; ops of one device complete one at a time.
struct Recorder {
    std::mutex mMutex;
    std::vector<int> mOrder;
    std::vector<int> mStatuses;

    static void Callback(tq::core::filesys::AsyncOp* op);
    std::vector<int> Order();
};

// Bytes 0..n-1 of a pattern that differs at every offset of a small file.
std::string Pattern(size_t n, unsigned seed = 1);

} // namespace FileSysTest
