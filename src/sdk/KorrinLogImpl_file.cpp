// The log file: opening, appending lines and keeping it below its size limit.
#include "sdk/KorrinLogImpl.h"

#include "platform/os/PosixFile.h"
#include "platform/os/StoragePaths.h"
#include "sdk/foundation/DateFormatter.h"
#include "sdk/foundation/StringFormat.h"
#include "sdk/foundation/Timer.h"

#include <algorithm>

using Korrin::Foundation::DateFormatter;
using Korrin::Foundation::Dictionary;
using Korrin::Foundation::stringWithFormat;
using Platform::Os::PosixFile;

namespace {

constexpr double kDefaultCheckInterval = 3600;
constexpr int64_t kDefaultSizeLimit = 1024;
// This is the largest accepted MaxFileSize in kilobytes; it keeps m_sizeLimit * 1024 in
// checkFileSize within int64_t.
constexpr int64_t kLargestSizeLimit = int64_t(1) << 40;

// Whether a relative path climbs out of its folder ("..", "a/../..").
bool LeavesTheFolder(const std::string& name)
{
    // Walks the '/'-separated components; start may equal name.size(), so a trailing empty
    // component is checked too. For "a/../b" the second component is "..", so the result is true.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

void KorrinLogImpl::configureFile(const Dictionary& configuration)
{
    const std::string name = configuration.get("File").text();
    const std::string path = Platform::Os::StoragePaths::DocumentsDirectory() + "/" + name;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The file is reopened only when the path changed; otherwise the open file is kept and
        // only the settings below are reloaded.
        if (path != m_filePath) {
            closeFile();
            // closeFile has already cleared m_filePath, so a refused name or a failed open leaves
            // no file. The return also skips startGuardTimer.
            if (LeavesTheFolder(name) || !openFile(path)) {
                m_checkInterval = 0;
                printToConsole(
                    stringWithFormat("KRN LOG> Cannot create a log file at path %s", path.c_str()));
                return;
            }
            printToConsole(stringWithFormat("KRN LOG> Log file path: %s", path.c_str()));
        }
        const std::string format = configuration.get("DateFormat").text();
        m_dateFormatter = std::make_unique<DateFormatter>(
            format.empty() ? kDefaultDateFormat : format, DateFormatter::kLocalTime);
        const int64_t interval = configuration.get("FileCheckInterval").integerValue();
        // Missing or non-positive settings fall back to the defaults. FileCheckInterval 0 gives
        // 3600 seconds, and MaxFileSize -5 gives 1024 kilobytes; a value of 2^41 is cut to 2^40.
        m_checkInterval = interval > 0 ? double(interval) : kDefaultCheckInterval;
        const int64_t size = configuration.get("MaxFileSize").integerValue();
        m_sizeLimit = size > 0 ? std::min(size, kLargestSizeLimit) : kDefaultSizeLimit;
    }
    // Called after the lock is released, because startGuardTimer and the calls it makes each lock
    // m_lock.
    startGuardTimer();
}

// Under the lock. Lines are appended across runs.
bool KorrinLogImpl::openFile(const std::string& path)
{
    const int file = PosixFile::Open(path.c_str(), PosixFile::kWrite | PosixFile::kCreate, 0644);
    if (file < 0)
        return false;
    if (PosixFile::Seek(file, 0, PosixFile::kSeekEnd) < 0) {
        PosixFile::Close(file);
        return false;
    }
    m_file = file;
    m_filePath = path;
    return true;
}

// Under the lock.
void KorrinLogImpl::closeFile()
{
    if (m_file >= 0)
        PosixFile::Close(m_file);
    m_file = -1;
    m_filePath.clear();
}

std::string KorrinLogImpl::getLogFilePath()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_filePath;
}

void KorrinLogImpl::appendToFile(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file < 0)
        return;
    const std::string date = m_dateFormatter != nullptr
        ? m_dateFormatter->stringFromDate(Korrin::Foundation::Date::now())
        : std::string();
    const std::string record = date + " " + line + "\n";
    // Loops because a write may be partial. A failed or zero-byte write drops the rest of the line
    // and skips the sync.
    for (size_t done = 0; done < record.size();) {
        const int64_t count = PosixFile::Write(m_file, record.data() + done, record.size() - done);
        if (count <= 0)
            return;
        done += static_cast<size_t>(count);
    }
    PosixFile::Sync(m_file);
}

void KorrinLogImpl::startGuardTimer()
{
    // Stopping first leaves at most one timer. The size is also checked once right away, rather
    // than after a full interval.
    stopGuardTimer();
    checkFileSize();
    double interval = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        interval = m_checkInterval;
    }
    if (interval <= 0)
        return;
    // The timer captures only a weak pointer, so it never keeps the log alive; once the log is
    // gone, a firing does nothing.
    std::weak_ptr<KorrinLogImpl> weak = weak_from_this();
    std::shared_ptr<Korrin::Foundation::Timer> timer
        = Korrin::Foundation::Timer::scheduledTimer(interval, true, [weak] {
              if (const std::shared_ptr<KorrinLogImpl> log = weak.lock())
                  log->checkFileSize();
          });
    std::lock_guard<std::mutex> guard(m_lock);
    m_guardTimer = std::move(timer);
}

void KorrinLogImpl::stopGuardTimer()
{
    std::shared_ptr<Korrin::Foundation::Timer> timer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The timer is swapped out under the lock and invalidated afterwards, so invalidate runs
        // without m_lock held.
        timer.swap(m_guardTimer);
    }
    if (timer != nullptr)
        timer->invalidate();
}

// Empties the file once its write offset is past the size limit; later
// lines start again at its beginning.
void KorrinLogImpl::checkFileSize()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file < 0)
        return;
    // The write position follows every appended line, so it measures the file. With a limit of
    // 1024 kilobytes, the file is emptied once the position passes 1048576 bytes; the seek back
    // happens only if the truncate succeeded.
    const int64_t offset = PosixFile::Seek(m_file, 0, PosixFile::kSeekCurrent);
    if (offset > m_sizeLimit * 1024 && PosixFile::Truncate(m_file, 0) == 0)
        PosixFile::Seek(m_file, 0, PosixFile::kSeekBegin);
}
