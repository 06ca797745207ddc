/*
 * Apart from the download root, every method here only records its call. GetInstance keeps one
 * instance, which is created on its first call.
 */
#include "services/DownloadManager.h"

#include "platform/os/CallRecord.h"
#include "platform/os/StoragePaths.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

DownloadManager* DownloadManager::GetInstance()
{
    static DownloadManager downloads;
    return &downloads;
}

void DownloadManager::CreateInstance()
{
    // Creates the instance before the call is recorded.
    GetInstance();
    CallRecord::Add("DownloadManager::CreateInstance");
}

void DownloadManager::Destroy()
{
    CallRecord::Add("DownloadManager::Destroy");
}

// The system argument is ignored.
void DownloadManager::Init(void*)
{
    CallRecord::Add("DownloadManager::Init");
}

const char* DownloadManager::GetRootDownloadDir()
{
    // Rebuilt on each call from the current data directory, so the returned pointer is valid only
    // until the next call. An empty data directory gives "" rather than "/Downloads/".
    const std::string data = Platform::Os::StoragePaths::DataDirectory();
    m_RootDownloadDir = data.empty() ? std::string() : data + "/Downloads/";
    return m_RootDownloadDir.c_str();
}

void DownloadManager::SetDownloadEnabled(bool enabled)
{
    CallRecord::Add("DownloadManager::SetDownloadEnabled", {enabled});
}

void DownloadManager::StartDownload()
{
    CallRecord::Add("DownloadManager::StartDownload");
}

void DownloadManager::StopDownload()
{
    CallRecord::Add("DownloadManager::StopDownload");
}

} // namespace Qorv::VantryDavivov
