/*
 * Runs headless sinks on their own thread. Run sleeps one pull period at a time to absolute
 * deadlines, then calls PullOnce. PullOnce renders planar samples through the callback and counts
 * pulls, frames and underruns. With a path, it also interleaves the samples and appends them to a
 * WAV file. OpenWav writes the header with a zero data size, and FinishWav rewrites it with the
 * real size. Close must run after Stop, so the thread no longer writes.
 */
#include "platform/audio/RealTimeAudioSink.h"

#include <cstring>
#include <ctime>

namespace Platform::Audio {

namespace {

// Writes the value least significant byte first. For example, 0x1234 over 2 bytes gives 0x34,
// 0x12.
void PutLe(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out[i] = uint8_t(value >> (8 * i));
    }
}

// RIFF/WAVE header of 16-bit PCM with the given data size.
void WavHeader(uint8_t* h, uint32_t rate, uint32_t channels, uint32_t dataBytes)
{
    std::memcpy(h, "RIFF", 4);
    PutLe(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe(h + 16, 16, 4);
    PutLe(h + 20, 1, 2);
    PutLe(h + 22, channels, 2);
    PutLe(h + 24, rate, 4);
    // Byte rate and block align: 44100 Hz stereo gives 176400 and 4.
    PutLe(h + 28, rate * channels * 2, 4);
    PutLe(h + 32, channels * 2, 2);
    PutLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLe(h + 40, dataBytes, 4);
}

void AddNanoseconds(timespec& t, uint64_t ns)
{
    // Carries whole seconds out of the nanoseconds. 999000000 + 11609977 adds 1 second and leaves
    // 10609977 ns.
    uint64_t total = uint64_t(t.tv_nsec) + ns;
    t.tv_sec += time_t(total / 1000000000u);
    t.tv_nsec = long(total % 1000000000u);
}

} // namespace

RealTimeAudioSink::RealTimeAudioSink(uint32_t pullFrames, const char* wavPath)
    : mPullFrames(pullFrames ? pullFrames : 512)
{
    if (wavPath) {
        // Copying at most size - 1 bytes into the zeroed array keeps the path terminated.
        std::strncpy(mPath, wavPath, sizeof(mPath) - 1);
    }
}

RealTimeAudioSink::~RealTimeAudioSink()
{
    Close();
}

bool RealTimeAudioSink::Open(float rate, uint32_t channels, RenderCallback callback, void* refCon)
{
    // The limit of 8 channels matches the RenderBuffer arrays in PullOnce.
    if (rate <= 0.0f || channels == 0 || channels > 8 || !callback) {
        return false;
    }
    mRate = rate;
    mChannels = channels;
    mpCallback = callback;
    mpRefCon = refCon;
    mPlanar.assign(size_t(mPullFrames) * channels, 0);
    mInterleaved.assign(size_t(mPullFrames) * channels, 0);
    // An empty path is the null sink, which opens without a file.
    return mPath[0] == 0 || OpenWav();
}

bool RealTimeAudioSink::OpenWav()
{
    mpFile = std::fopen(mPath, "wb");
    if (!mpFile) {
        return false;
    }
    uint8_t header[44];
    // The data size of 0 is a placeholder that FinishWav replaces.
    WavHeader(header, uint32_t(mRate), mChannels, 0);
    mDataBytes = 0;
    return std::fwrite(header, 1, sizeof(header), mpFile) == sizeof(header);
}

void RealTimeAudioSink::FinishWav()
{
    if (!mpFile) {
        return;
    }
    uint8_t header[44];
    // The cap keeps the RIFF size, 36 + bytes, within 32 bits.
    uint32_t bytes = mDataBytes > 0xFFFFFFD0u ? 0xFFFFFFD0u : uint32_t(mDataBytes);
    WavHeader(header, uint32_t(mRate), mChannels, bytes);
    std::fseek(mpFile, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), mpFile);
    std::fclose(mpFile);
    mpFile = nullptr;
}

bool RealTimeAudioSink::Start()
{
    // A null callback means Open has not succeeded or Close has run.
    if (mbRunning || !mpCallback) {
        return false;
    }
    mbRunning = true;
    mThread = std::thread([this] { Run(); });
    return true;
}

void RealTimeAudioSink::Stop()
{
    // The thread sees the flag after its current sleep, so Stop can wait up to one period.
    mbRunning = false;
    if (mThread.joinable()) {
        mThread.join();
    }
}

void RealTimeAudioSink::Close()
{
    Stop();
    // The thread is joined before the header is rewritten and the file closed.
    FinishWav();
    mpCallback = nullptr;
}

void RealTimeAudioSink::PullOnce()
{
    RenderBuffer buffers[8] = {};
    for (uint32_t c = 0; c < mChannels; ++c) {
        buffers[c].mpData = mPlanar.data() + size_t(c) * mPullFrames;
    }
    mpCallback(mpRefCon, mPullFrames, buffers, mChannels);
    // Channel 0's byte count is taken as the frames of every channel.
    uint32_t got = buffers[0].mBytes / 2;
    mPulls++;
    mFrames += got;
    if (got < mPullFrames) {
        mUnderruns++;
    }
    if (!mpFile) {
        return;
    }
    for (uint32_t i = 0; i < mPullFrames; ++i) {
        for (uint32_t c = 0; c < mChannels; ++c) {
            // Frames the producer did not have become silence, so each pull writes a full period.
            mInterleaved[size_t(i) * mChannels + c] = i < got ? buffers[c].mpData[i] : 0;
        }
    }
    // Samples are written little-endian, sample by sample.
    std::vector<uint8_t> bytes(mInterleaved.size() * 2);
    for (size_t i = 0; i < mInterleaved.size(); ++i) {
        PutLe(&bytes[i * 2], uint16_t(mInterleaved[i]), 2);
    }
    // Adds only the bytes fwrite actually wrote, so the final header matches the file.
    mDataBytes += std::fwrite(bytes.data(), 1, bytes.size(), mpFile);
}

void RealTimeAudioSink::Run()
{
    // 512 frames at 44100 Hz gives 11609977 ns per pull.
    uint64_t period = uint64_t(double(mPullFrames) * 1e9 / double(mRate));
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (mbRunning) {
        // Deadlines are absolute, so time spent in PullOnce does not make the pulls drift.
        AddNanoseconds(next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // Prevents a pull after Stop during the sleep.
        if (!mbRunning) {
            break;
        }
        PullOnce();
    }
}

PullStatistics RealTimeAudioSink::Statistics() const
{
    PullStatistics s;
    s.mPulls = mPulls;
    s.mFramesPulled = mFrames;
    s.mUnderruns = mUnderruns;
    return s;
}

} // namespace Platform::Audio
