/*
 * Loads override JSON for a derived class. Each SetJsonFilePath stores the candidate paths and
 * immediately calls ReadJsonData. ReadJsonData drops the previous text and tries the paths in
 * order through ReadCandidate, stopping at the first that opens. It calls the derived ParseJson
 * only when that file produced text. GetExternalStorage is a static helper unrelated to this
 * state.
 */
#include "files/tuning/OverrrideSystemManager.h"

#include "files/io/FileStream.h"
#include "files/io/StorageDirectory.h"

namespace Qorv {

OverrrideSystemManager::OverrrideSystemManager(Allocator::ICoreAllocator* allocator)
    : m_allocator(allocator)
{
}

void OverrrideSystemManager::SetJsonFilePath(const std::vector<std::string>& paths)
{
    m_paths = paths;
    ReadJsonData();
}

void OverrrideSystemManager::SetJsonFilePath(const std::string& path)
{
    m_paths.assign(1, path);
    ReadJsonData();
}

void OverrrideSystemManager::ReadJsonData()
{
    // The text is cleared first so an earlier file's text never survives a reload that reads
    // nothing.
    m_text.clear();
    if (m_allocator == nullptr) {
        return;
    }
    for (const std::string& path : m_paths) {
        // A file that opens but is empty still ends the search.
        if (ReadCandidate(path)) {
            break;
        }
    }
    if (!m_text.empty()) {
        ParseJson(m_text);
    }
}

bool OverrrideSystemManager::ReadCandidate(const std::string& path)
{
    IO::FileStream stream(path.c_str());
    if (!stream.Open(IO::kAccessRead, IO::kOpenExisting, 1, 0)) {
        return false;
    }
    const uint32_t size = stream.GetSize();
    // A size of zero or an error leaves m_text empty, yet the candidate still counts as read.
    if (size != 0 && size != IO::kSizeTypeError) {
        m_text.resize(size);
        uint32_t done = 0;
        while (done < size) {
            const uint32_t got = stream.Read(m_text.data() + done, size - done);
            if (got == 0 || got == IO::kSizeTypeError) {
                // A short read keeps the bytes read so far; an error read keeps none.
                done = got == 0 ? done : 0; // a failed read leaves no text
                break;
            }
            done += got;
        }
        m_text.resize(done);
    }
    stream.Close();
    return true;
}

std::string OverrrideSystemManager::GetExternalStorage()
{
    std::vector<IO::StorageInfos> list;
    IO::StorageDirectory::GetAllStorageList(
        list, IO::StorageInfos::kTypePrimaryExternal | IO::StorageInfos::kTypeSecondaryExternal);
    if (list.empty()) {
        return std::string();
    }
    return std::string(list.front().mRootPath.c_str(), list.front().mRootPath.size());
}

} // namespace Qorv
