/*
 * Gives each test its own temporary data directory, set as the storage paths' data directory, and
 * shuts the preferences holder down at both ends of the test. The helpers read and write the
 * preferences file under Documents directly, so a test can plant or inspect its bytes between
 * restarts.
 */
#pragma once
// A fresh data directory per test and a preferences holder that starts over.

#include "objects/runtime/CFPreferences.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a '/', which would make a sub-folder.
        std::string name = info->name();
        // A parameterised test's '/' becomes '_' so that the folder name stays one path element.
        std::replace(name.begin(), name.end(), '/', '_');
        // A random number in the name keeps repeated or parallel runs of the same test from
        // sharing a folder.
        m_Dir = std::filesystem::temp_directory_path()
            / ("davivov-prefs-" + name + "-" + std::to_string(std::random_device {}()));
        // Removing first leaves an empty folder even if one of the same name was left behind.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        Platform::Os::StoragePaths::SetDataDirectory(m_Dir.c_str());
        // Called after the data directory is set, so preferences an earlier test kept in memory do
        // not carry into this one.
        shutdown_CPreferences();
    }

    void TearDown() override
    {
        // Shut down while the data directory still points here, before the path is reset and the
        // folder deleted.
        shutdown_CPreferences();
        Platform::Os::StoragePaths::SetDataDirectory(nullptr);
        std::filesystem::remove_all(m_Dir);
    }

    std::string prefsPath() const { return (m_Dir / "Documents" / "PrefCurApp.bin").string(); }

    std::vector<unsigned char> readPrefsFile() const
    {
        std::ifstream in(prefsPath(), std::ios::binary);
        // When the file is missing the stream fails, the two iterators meet at once, and the
        // result is an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void writePrefsFile(const std::vector<unsigned char>& bytes) const
    {
        // Documents may not exist yet in a fresh folder; trunc replaces any earlier content.
        std::filesystem::create_directories(m_Dir / "Documents");
        std::ofstream out(prefsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    }

    // Simulates a new process: memory forgotten, the file read again.
    static void restart() { shutdown_CPreferences(); }

    std::filesystem::path m_Dir;
};
