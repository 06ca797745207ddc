#pragma once
// A services SDK of the test's own: a temporary bundle and data folder, a
// run loop on a virtual clock installed as the main one, and no core until
// the test makes one. Log lines reach stdout through the trace ("[Korrin]
// KRN_WARN> ..."); capture it to read them.

#include "platform/os/FrameClock.h"
#include "platform/os/RunLoop.h"
#include "platform/os/StoragePaths.h"
#include "sdk/KorrinBaseCore.h"
#include "sdk/foundation/Application.h"
#include "sdk/foundation/MainQueue.h"
#include "sdk/foundation/MainRunLoop.h"
#include "sdk/foundation/NotificationCenter.h"
#include "sdk/foundation/Value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace SdkTest {

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Korrin::Foundation::Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string Hex(const Korrin::Foundation::Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Counts the occurrences of `part` in `text`.
inline int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The standard output of a shell command, the input given as a file
// ("{in}" in the command); nothing when the command cannot run.
inline std::optional<Korrin::Foundation::Bytes> RunCommand(std::string command,
    const Korrin::Foundation::Bytes& input, const std::filesystem::path& scratch)
{
    const std::filesystem::path in = scratch / "command-input.bin";
    WriteBytes(in, input);
    command.replace(command.find("{in}"), 4, in.string());
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    Korrin::Foundation::Bytes output;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
        output.push_back(static_cast<uint8_t>(c));
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return output;
}

class Fixture : public ::testing::Test {
protected:
    static constexpr char kInfo[]
        = R"({"CFBundleIdentifier": "org.davivov.test", "CFBundleDisplayName": "Test",
             "CFBundleVersion": "1.0", "KorrinConfiguration": "live",
             "KorrinKeychainAccessGroup": "org.davivov.group"})";

    void SetUp() override
    {
        static std::atomic<int> counter {0};
        mRoot = std::filesystem::temp_directory_path()
            / ("davivov-sdk-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(mRoot / "bundle");
        std::filesystem::create_directories(mRoot / "data");
        Platform::Os::StoragePaths::SetBundleDirectory((mRoot / "bundle").c_str());
        Platform::Os::StoragePaths::SetDataDirectory((mRoot / "data").c_str());
        Korrin::Foundation::MainRunLoop::install(&mLoop);
        Korrin::Foundation::Application::setApplicationState(
            Korrin::Foundation::Application::kStateActive);
        KorrinBaseCore::revive();
        WriteBundleFile("Info", kInfo);
    }
    void TearDown() override
    {
        KorrinBaseCore::revive();
        Korrin::Foundation::MainQueue::discard();
        Korrin::Foundation::MainRunLoop::uninstall(&mLoop);
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }

    // "<bundle>/<name>.json"
    void WriteBundleFile(const std::string& name, const std::string& text)
    {
        std::ofstream(mRoot / "bundle" / (name + ".json"), std::ios::trunc) << text;
    }
    std::filesystem::path DataPath() const { return mRoot / "data"; }
    std::filesystem::path DocumentsPath() const { return mRoot / "data" / "Documents"; }

    // A new core, launched as the host launches it.
    std::shared_ptr<KorrinBaseCore> Launch()
    {
        std::shared_ptr<KorrinBaseCore> core = KorrinBaseCore::getInstance();
        Korrin::Foundation::NotificationCenter::defaultCenter().post(
            Korrin::Foundation::UIApplicationDidFinishLaunchingNotification);
        return core;
    }
    // Runs the main loop until the virtual clock reaches `seconds` from its start.
    void RunUntil(double seconds)
    {
        const auto deadline = uint64_t(seconds * 1e9);
        const Platform::Os::RunLoop::TimerId stop = mLoop.AddRepeatingTimer(
            deadline > mClock.NowNanoseconds() ? deadline - mClock.NowNanoseconds() : 1, [] {});
        while (mClock.NowNanoseconds() < deadline)
            mLoop.RunOnce();
        mLoop.RemoveTimer(stop);
    }
    double Now() const { return double(mClock.NowNanoseconds()) * 1e-9; }

    std::filesystem::path mRoot;
    Platform::Os::VirtualFrameClock mClock;
    Platform::Os::RunLoop mLoop {mClock};
};

} // namespace SdkTest
