#pragma once
// Downloadable assets. The sample bundle ships everything, so the assets are
// always downloaded and nothing is ever fetched.

namespace Qorv::VantryDavivov {

class DownloadManager {
public:
    static DownloadManager* GetInstance();

    bool AreAssetsDownloaded() const { return true; }
    bool IsDownloading() const { return false; }
    float GetTotalPackSizeInMB() const { return 0.0f; }
    void SetDownloadEnabled(bool enabled);
    void StartDownload();
    void StopDownload();
};

} // namespace Qorv::VantryDavivov
