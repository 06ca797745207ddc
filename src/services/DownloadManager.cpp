#include "services/DownloadManager.h"

#include "platform/os/CallRecord.h"

namespace Qorv::VantryDavivov {

using Platform::Os::CallRecord;

DownloadManager* DownloadManager::GetInstance()
{
    static DownloadManager downloads;
    return &downloads;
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
