// Downloads to a file: the body goes to a new, unique file in the SDK's
// temporary folder (named after the target, never an older file reused),
// which replaces the target in one rename once the body is complete.
#include "sdk/KorrinNetworkConnection.h"

#include "platform/os/FileStatus.h"
#include "platform/os/PosixFile.h"
#include "sdk/KorrinApplicationEnvironment.h"
#include "sdk/KorrinHttpResponseImpl.h"
#include "sdk/foundation/DateFormatter.h"
#include "sdk/foundation/FileManager.h"

#include <cerrno>
#include <cstring>

using Platform::Os::PosixFile;

namespace {

// Wraps an errno value as an error of domain "PosixError": the code is the errno value and the
// text is strerror's message, a colon and the path.
KorrinErrorRef PosixError(int error, const std::string& path)
{
    return KorrinError::errorWithErrorCause(
        nullptr, "PosixError", error, std::string(std::strerror(error)) + ": " + path);
}

// Trailing slashes are stripped before the split, but a lone "/" is kept: "/data/x.bin/" gives
// "x.bin", "/" stays "/", and "file" stays "file".
std::string LastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Examples: "file" gives ".", "/x" gives "/", and "/a/b" gives "/a".
std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// The whole text before the last three characters goes to the formatter, including the space
// before the zone. A zone of GMT or UTC parses as universal time; any other zone parses as the
// device's local time.
std::optional<Korrin::Foundation::Date> KorrinNetworkConnection::lastModifiedDate(
    const std::string& value)
{
    if (value.size() <= 4)
        return std::nullopt;
    const std::string zone = value.substr(value.size() - 3);
    const bool universal = zone == "GMT" || zone == "UTC";
    const Korrin::Foundation::DateFormatter formatter("EEE, dd MMM yyyy HH:mm:ss",
        universal ? Korrin::Foundation::DateFormatter::kUtc
                  : Korrin::Foundation::DateFormatter::kLocalTime);
    return formatter.dateFromString(value.substr(0, value.size() - 3));
}

// Returns false when the target cannot be queried or is not a regular file, so only an existing
// regular file can be kept. Either policy bit alone is enough to keep it. Because `startDownload`
// stores "now" when there is no Last-Modified header, KeepNewer then holds only if the file's
// modification time is not before now.
bool KorrinNetworkConnection::keepLocalFile(int64_t expectedLength)
{
    Platform::Os::FileStatus status;
    if (Platform::Os::FileStatus::Query(m_request->targetFilePath().c_str(), status) != 0
        || status.mType != Platform::Os::FileStatus::kTypeRegular)
        return false;
    const int policy = m_request->overwritePolicy();
    const auto lastModified = m_response->lastModified();
    const bool asNew = (policy & kKorrinOverwritePolicyKeepNewer) != 0 && lastModified
        && double(status.mModificationTime) >= lastModified->seconds;
    const bool sameSize = (policy & kKorrinOverwritePolicyKeepSameSize) != 0
        && int64_t(status.mSize) == expectedLength;
    return asNew || sameSize;
}

// Records Last-Modified before `keepLocalFile` reads it. When the local file is kept, the exchange
// is cancelled and finished as a success, and false tells the caller to stop handling the reply.
bool KorrinNetworkConnection::startDownload(const Platform::Http::HttpReplyHead& head)
{
    const std::string& target = m_request->targetFilePath();
    const Korrin::Foundation::Value header = m_response->headerValue("Last-Modified");
    std::optional<Korrin::Foundation::Date> lastModified
        = header.isText() ? lastModifiedDate(header.text()) : std::nullopt;
    m_response->setLastModified(lastModified ? *lastModified : Korrin::Foundation::Date::now());
    if (keepLocalFile(head.expectedLength)) {
        cancelExchange();
        finish();
        return false;
    }
    const auto environment = KorrinApplicationEnvironment::getComponent();
    const std::string folder = environment != nullptr ? environment->getTempPath() : "";
    // For the target "/data/x.bin" the pattern is "<temp folder>/x.bin.XXXXXX", and the string as
    // left by `CreateUnique` becomes `m_temporaryPath`.
    std::string pattern = folder + "/" + LastPathComponent(target) + ".XXXXXX";
    // With no environment component, or an empty temp path, no file is created, and the download
    // fails as a local-file error.
    const int file = folder.empty() ? -1 : PosixFile::CreateUnique(pattern);
    if (file < 0) {
        internalError(KorrinError::errorWithErrorCode(
            KorrinError::kCodeLocalFile, "Cannot create file handle for file %s", target.c_str()));
        return false;
    }
    m_file = file;
    m_temporaryPath = pattern;
    return true;
}

// Drains the response's buffered bytes into the file. It loops because a write may take only part
// of them. A negative count carries the error code, and a zero count is reported as EIO.
bool KorrinNetworkConnection::writeBufferToFile()
{
    const Korrin::Foundation::Bytes bytes = m_response->takeData();
    for (size_t written = 0; written < bytes.size();) {
        const int64_t count
            = PosixFile::Write(m_file, bytes.data() + written, bytes.size() - written);
        if (count <= 0) {
            internalError(PosixError(count < 0 ? int(-count) : EIO, m_temporaryPath));
            return false;
        }
        written += size_t(count);
    }
    return true;
}

// Syncs and closes before the rename so the target never appears half written. A sync error
// outranks a close error. The file handle is given up whatever happens, and the parent folder is
// created on demand.
bool KorrinNetworkConnection::moveDownloadIntoPlace()
{
    const std::string& target = m_request->targetFilePath();
    int result = PosixFile::Sync(m_file);
    const int closed = PosixFile::Close(m_file);
    m_file = -1;
    result = result < 0 ? result : closed;
    int folderError = 0;
    if (result == 0
        && !Korrin::Foundation::FileManager::createDirectory(
            ParentFolder(target), true, &folderError))
        result = folderError != 0 ? folderError : -EIO;
    if (result == 0)
        result = PosixFile::Rename(m_temporaryPath.c_str(), target.c_str());
    if (result == 0) {
        // Clearing the path keeps a later `closeDownload(true)` from deleting the file that is now
        // the target.
        m_temporaryPath.clear();
        return true;
    }
    internalError(PosixError(-result, target));
    return false;
}

// Can run any number of times: after the first run the handle is -1 and the path is empty, so
// later runs do nothing.
void KorrinNetworkConnection::closeDownload(bool removeTemporary)
{
    if (m_file >= 0)
        PosixFile::Close(m_file);
    m_file = -1;
    if (removeTemporary && !m_temporaryPath.empty())
        PosixFile::Remove(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}
