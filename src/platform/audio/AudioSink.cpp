/*
 * Holds the process-wide sink settings under one mutex. CreateAudioSink reads them and builds the
 * matching sink. For the null and WAV kinds it also remembers the last real-time sink, so its
 * statistics can be read while it runs. DestroyAudioSink saves a snapshot of those statistics when
 * that sink goes away.
 */
#include "platform/audio/AudioSink.h"

#include "platform/audio/OfflineAudioSink.h"
#include "platform/audio/RealTimeAudioSink.h"
#include "platform/audio/SdlAudioSink.h"

#include <mutex>

namespace Platform::Audio {

namespace {

std::mutex sMutex;
SinkSettings sSettings;
PullStatistics sLastStatistics;
RealTimeAudioSink* spLastRealTime = nullptr;

} // namespace

void SelectAudioSink(const SinkSettings& settings)
{
    std::lock_guard<std::mutex> lock(sMutex);
    sSettings = settings;
    // Terminates the path even when the caller filled all 1024 bytes.
    sSettings.mPath[sizeof(sSettings.mPath) - 1] = 0;
}

SinkSettings GetAudioSinkSettings()
{
    std::lock_guard<std::mutex> lock(sMutex);
    return sSettings;
}

float QueryHardwareSampleRate()
{
    SinkSettings settings = GetAudioSinkSettings();
    // Only the SDL kind asks a device. The other kinds report the configured rate.
    if (settings.mKind == SinkKind::kSdl) {
        return SdlAudioSink::QueryDeviceRate();
    }
    return settings.mSampleRate;
}

AudioSink* CreateAudioSink()
{
    SinkSettings settings = GetAudioSinkSettings();
    switch (settings.mKind) {
    case SinkKind::kSdl:
        return new SdlAudioSink();
    case SinkKind::kOffline:
        return new OfflineAudioSink();
    case SinkKind::kWavFile:
    case SinkKind::kNull: {
        // Null and WAV share one class. A null path means nothing is written.
        auto* sink = new RealTimeAudioSink(
            settings.mPullFrames, settings.mKind == SinkKind::kWavFile ? settings.mPath : nullptr);
        std::lock_guard<std::mutex> lock(sMutex);
        spLastRealTime = sink;
        return sink;
    }
    }
    return nullptr;
}

void DestroyAudioSink(AudioSink* sink)
{
    if (!sink) {
        return;
    }
    // Closing first stops the pull thread, so the statistics snapshot taken below is final.
    sink->Close();
    {
        std::lock_guard<std::mutex> lock(sMutex);
        if (sink == spLastRealTime) {
            sLastStatistics = spLastRealTime->Statistics();
            spLastRealTime = nullptr;
        }
    }
    delete sink;
}

PullStatistics GetLastPullStatistics()
{
    std::lock_guard<std::mutex> lock(sMutex);
    // Gives the live counters while a real-time sink exists, otherwise the snapshot from the last
    // destroyed one.
    return spLastRealTime ? spLastRealTime->Statistics() : sLastStatistics;
}

} // namespace Platform::Audio
