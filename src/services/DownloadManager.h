#pragma once
// Downloadable assets. The sample bundle ships everything, so the assets are
// always downloaded and nothing is ever fetched.

#include <string>

namespace Qorv::VantryDavivov {

class DownloadManager {
public:
    static DownloadManager* GetInstance();
    // Creation and destruction by the application module (recorded).
    static void CreateInstance();
    static void Destroy();

    void Init(void* system);
    // Once a frame; nothing to poll.
    void Update() { }
    // The root folder of downloaded content, ending with '/' (a folder of
    // the application-data directory, which may not exist).
    const char* GetRootDownloadDir();

    bool AreAssetsDownloaded() const { return true; }
    bool IsDownloading() const { return false; }
    float GetTotalPackSizeInMB() const { return 0.0f; }
    void SetDownloadEnabled(bool enabled);
    void StartDownload();
    void StopDownload();

private:
    std::string m_RootDownloadDir;
};

} // namespace Qorv::VantryDavivov
