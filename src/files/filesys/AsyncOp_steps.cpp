// The steps an operation runs on a reader thread. A step answers 1 when the
// operation is finished, 0 when it was queued again, or a failure status.
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Device.h"
#include "files/filesys/DeviceDriver.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/filesys/PathRoot.h"
#include "files/filesys/Profiler.h"

namespace tq::core::filesys {

namespace {

struct OpenFinishedRecord {
    Handle* mpHandle;
    const char* mpPath;
    uint32_t mFileId;
};

struct ReadStepRecord {
    Handle* mpHandle;
    uint64_t mPosition;
    uint64_t mRemaining;
};

const char* DeviceName(const AsyncOp* op)
{
    return op->m_pDevice ? op->m_pDevice->GetFirstName() : "";
}

// Bytes the next driver read of `op` asks for.
uint32_t ChunkSize(const AsyncOp* op)
{
    // Starts from the driver's preferred size, shrinks it to what remains, then to the manager's
    // cap when that is nonzero. For example, 200000 remaining, preferred 65536 and cap 32768 give
    // 32768. A stopping device yields 0.
    uint64_t chunk = op->m_pHandle->m_pDriver->GetPreferredReadSize();
    if (op->m_Remaining < chunk) {
        chunk = op->m_Remaining;
    }
    Manager* manager = Manager::sInstance;
    if (manager != nullptr && manager->GetMaxReadSize() != 0 && chunk > manager->GetMaxReadSize()) {
        chunk = manager->GetMaxReadSize();
    }
    return op->m_pDevice->IsStopping() ? 0 : uint32_t(chunk);
}

void Advance(AsyncOp* op, int64_t bytes, uint32_t chunk)
{
    // Clamps the driver's count to [0, chunk], so a negative answer or an over-report never moves
    // the cursor past the chunk. For example, -5 advances 0, and 70000 with chunk 65536 advances
    // 65536.
    uint64_t done = bytes < 0 ? 0 : (uint64_t(bytes) > chunk ? chunk : uint64_t(bytes));
    op->m_Offset += done;
    op->m_pBuffer += done;
    op->m_BytesDone += int64_t(done);
    op->m_Remaining -= done;
}

// Queues `op` again at the front of its priority on `device`; 0 when
// queued, else the refusal (-1 cancelled, -2 not started), which the thread
// then publishes with the callback.
int QueueAgain(AsyncOp* op, Device* device)
{
    return device->Enqueue(op, true);
}

int FinishRead(AsyncOp* op)
{
    // Records the final offset and what is left; the remaining count is nonzero when the read
    // ended short.
    ReadStepRecord record {op->m_pHandle, op->m_Offset, op->m_Remaining};
    Profile(kProfilerReadFinished, DeviceName(op), &record);
    return AsyncOp::kSuccess;
}

} // namespace

int AsyncOp::DoOpen(AsyncOp* op)
{
    const char* path = op->m_Path;
    // A leading "./" is stripped before the handle is created.
    if (path[0] == '.' && IsDirectorySeparator(path[1])) {
        path += 2;
    }
    Handle* handle = Handle::Create(path, op->m_Flags, op->m_pDevice);
    // The profiler name prefers the handle's mount name when it is nonempty.
    const char* name = handle && handle->m_MountName[0] ? handle->m_MountName : DeviceName(op);
    OpenFinishedRecord record {handle, path, handle ? handle->m_FileId : 0};
    Profile(kProfilerOpenFinished, name, &record);
    // Set before the null check, so a failed open leaves m_pHandle null.
    op->m_pHandle = handle;
    if (handle == nullptr) {
        return kFailed;
    }
    // Later Close and Read calls take their device from the handle, so the op adopts the handle's
    // device too.
    op->m_pDevice = handle->m_pDevice;
    return kSuccess;
}

int AsyncOp::DoClose(AsyncOp* op)
{
    Profile(kProfilerCloseDone, DeviceName(op), op->m_pHandle);
    Handle::Destroy(op->m_pHandle);
    op->m_pHandle = nullptr;
    // Clears the path so a finished close leaves no stale name in the op.
    op->m_Path[0] = 0;
    return kSuccess;
}

int AsyncOp::DoRead(AsyncOp* op)
{
    Handle* handle = op->m_pHandle;
    Handle* real = handle->m_pRealHandle;
    DeviceDriver* driver = handle->m_pDriver;
    // Seek and Read pass both the handle's own file id and its real handle's id with the device's
    // driver, as the DeviceDriver contract requires.
    DeviceDriver* realDriver = handle->m_pDevice->GetDriver();
    ReadStepRecord record {handle, op->m_Offset, op->m_Remaining};
    Profile(kProfilerReadStep, DeviceName(op), &record);
    // Each step seeks explicitly to m_Offset instead of relying on the real handle's current
    // position.
    real->m_Position
        = driver->Seek(handle->m_FileId, int64_t(op->m_Offset), 0, realDriver, real->m_FileId);
    record.mPosition = uint64_t(real->m_Position);
    Profile(kProfilerReadSeeked, DeviceName(op), &record);
    uint32_t chunk = ChunkSize(op);
    Profile(kProfilerDriverReadBegin, DeviceName(op), &record);
    int64_t bytes
        = driver->Read(handle->m_FileId, op->m_pBuffer, chunk, realDriver, real->m_FileId);
    Profile(kProfilerDriverReadEnd, DeviceName(op), &record);
    // -1 means the driver finishes the read asynchronously. The next step becomes ProcessRead, and
    // the op is queued on the device the driver names for the completion, or on its own device
    // when the driver names none.
    if (bytes == -1) {
        op->m_Step = &ProcessRead;
        op->m_AsyncToken = driver->BeginAsyncCompletion(handle->m_FileId);
        Device* completion = driver->GetCompletionDevice(op->m_AsyncToken);
        op->m_pCompletionDevice = completion ? completion : op->m_pDevice;
        return QueueAgain(op, op->m_pCompletionDevice);
    }
    Advance(op, bytes, chunk);
    // A short read counts as the end. For example, with chunk 65536 and a driver answer of 1000
    // bytes, the read finishes with m_Remaining still nonzero.
    if (op->m_Remaining == 0 || bytes < int64_t(chunk)) {
        return FinishRead(op);
    }
    // Otherwise the rest is read in later steps, so ops of higher priority can run between chunks.
    return QueueAgain(op, op->m_pDevice);
}

int AsyncOp::ProcessRead(AsyncOp* op)
{
    // Recomputed from the same inputs as in DoRead, so the short-read test compares against the
    // size that was asked for, unless the manager's cap or the stopping state changed in between.
    uint32_t chunk = ChunkSize(op);
    int64_t bytes = 0;
    // A failed fetch counts as zero bytes, which ends the read as short.
    if (!op->m_pHandle->m_pDriver->FetchAsyncResult(op->m_AsyncToken, &bytes)) {
        bytes = 0;
    }
    Advance(op, bytes, chunk);
    if (op->m_Remaining == 0 || bytes < int64_t(chunk)) {
        return FinishRead(op);
    }
    // The step switches back to DoRead before the stopping check, and a stopping device fails the
    // op instead of queueing it again.
    op->m_Step = &DoRead;
    if (op->m_pDevice->IsStopping()) {
        return kFailed;
    }
    return QueueAgain(op, op->m_pDevice);
}

} // namespace tq::core::filesys
