/*
 * Wraps the host's file-descriptor calls so that each one first asks the optional fault hook, then
 * makes the call, and turns a negative result into the negated errno. Open, read, write and
 * ftruncate are repeated when a signal interrupts them. The hook and its context live in two
 * process-wide atomics set by SetFaultHook, so a test can make any call fail before it reaches the
 * kernel.
 */
#include "platform/os/PosixFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

// Neither kRead nor kWrite opens read-only, as kRead alone does; O_CLOEXEC is always set so
// descriptors do not pass into programs started with exec.
int OpenFlags(unsigned flags)
{
    int result = O_CLOEXEC;
    if ((flags & PosixFile::kRead) && (flags & PosixFile::kWrite)) {
        result |= O_RDWR;
    } else if (flags & PosixFile::kWrite) {
        result |= O_WRONLY;
    } else {
        result |= O_RDONLY;
    }
    if (flags & PosixFile::kCreate) {
        result |= O_CREAT;
    }
    if (flags & PosixFile::kExclusive) {
        result |= O_EXCL;
    }
    if (flags & PosixFile::kTruncate) {
        result |= O_TRUNC;
    }
    return result;
}

std::atomic<PosixFile::FaultHook> g_FaultHook {nullptr};
std::atomic<void*> g_FaultContext {nullptr};

// The hook's answer for `call`: 0 to go on, else the error to report.
int Fault(PosixFile::Call call)
{
    const PosixFile::FaultHook hook = g_FaultHook.load();
    if (hook == nullptr) {
        return 0;
    }
    // A positive answer counts as "go on", like 0, so only a negative number replaces the call's
    // result.
    const int answer = hook(call, g_FaultContext.load());
    return answer < 0 ? answer : 0;
}

// Must run right after the failed call, before anything else can change errno; an open that fails
// with ENOENT, for example, returns -ENOENT.
int64_t Result(int64_t value)
{
    return value < 0 ? -static_cast<int64_t>(errno) : value;
}

} // namespace

int PosixFile::Open(const char* path, unsigned flags, unsigned permissions)
{
    if (const int fault = Fault(PosixFile::kCallOpen)) {
        return fault;
    }
    int descriptor;
    do {
        descriptor = ::open(path, OpenFlags(flags), static_cast<mode_t>(permissions));
    } while (descriptor < 0 && errno == EINTR);
    return static_cast<int>(Result(descriptor));
}

int PosixFile::CreateUnique(std::string& pathTemplate)
{
    if (const int fault = Fault(PosixFile::kCallOpen))
        return fault;
    // data() hands mkostemp the string's own buffer, so the characters it replaces land in the
    // caller's string.
    const int descriptor = ::mkostemp(pathTemplate.data(), O_CLOEXEC);
    return static_cast<int>(Result(descriptor));
}

int64_t PosixFile::Read(int descriptor, void* buffer, size_t size)
{
    if (const int fault = Fault(PosixFile::kCallRead)) {
        return fault;
    }
    ssize_t count;
    do {
        count = ::read(descriptor, buffer, size);
    } while (count < 0 && errno == EINTR);
    return Result(count);
}

int64_t PosixFile::Write(int descriptor, const void* data, size_t size)
{
    if (const int fault = Fault(PosixFile::kCallWrite)) {
        return fault;
    }
    ssize_t count;
    do {
        count = ::write(descriptor, data, size);
    } while (count < 0 && errno == EINTR);
    return Result(count);
}

int64_t PosixFile::Seek(int descriptor, int64_t offset, SeekOrigin origin)
{
    if (const int fault = Fault(PosixFile::kCallSeek)) {
        return fault;
    }
    // Any origin other than kSeekCurrent or kSeekEnd is taken as SEEK_SET.
    const int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    return Result(::lseek(descriptor, static_cast<off_t>(offset), whence));
}

int PosixFile::Truncate(int descriptor, int64_t size)
{
    if (const int fault = Fault(PosixFile::kCallTruncate)) {
        return fault;
    }
    int result;
    do {
        result = ::ftruncate(descriptor, static_cast<off_t>(size));
    } while (result < 0 && errno == EINTR);
    return static_cast<int>(Result(result));
}

int PosixFile::Sync(int descriptor)
{
    if (const int fault = Fault(PosixFile::kCallSync)) {
        return fault;
    }
    return static_cast<int>(Result(::fsync(descriptor)));
}

int PosixFile::Close(int descriptor)
{
    // The descriptor is released even when close reports an error; never retry.
    const int fault = Fault(kCallClose);
    // When the hook failed the call, its error wins over close's own result.
    const int closed = static_cast<int>(Result(::close(descriptor)));
    return fault != 0 ? fault : closed;
}

int PosixFile::Remove(const char* path)
{
    if (const int fault = Fault(PosixFile::kCallRemove)) {
        return fault;
    }
    return static_cast<int>(Result(::unlink(path)));
}

int PosixFile::Rename(const char* from, const char* to)
{
    if (const int fault = Fault(PosixFile::kCallRename)) {
        return fault;
    }
    return static_cast<int>(Result(std::rename(from, to)));
}

int PosixFile::MakeDirectory(const char* path, unsigned permissions)
{
    if (const int fault = Fault(PosixFile::kCallMakeDirectory)) {
        return fault;
    }
    return static_cast<int>(Result(::mkdir(path, static_cast<mode_t>(permissions))));
}

int PosixFile::RemoveDirectory(const char* path)
{
    if (const int fault = Fault(PosixFile::kCallRemoveDirectory)) {
        return fault;
    }
    return static_cast<int>(Result(::rmdir(path)));
}

void PosixFile::SetFaultHook(FaultHook hook, void* context)
{
    // The hook is cleared while the context changes, so a caller that loads the new hook
    // afterwards also finds its context stored.
    g_FaultHook.store(nullptr);
    g_FaultContext.store(context);
    g_FaultHook.store(hook);
}

} // namespace Platform::Os
