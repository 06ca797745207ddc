/*
 * Reads a 10000-byte host file through PosixDeviceDriver in three ways. Two go through a driver
 * rooted at a scratch directory under "disk:", with and without a slash after the prefix. The
 * third uses a bare relative path on the default device, reaching an unrooted "host:" driver whose
 * device has the scratch directory mounted. A missing file under "disk:" is expected to fail.
 */
#include "files/filesys/PosixDeviceDriver.h"
#include "core/thread/ThreadTime.h"
#include "files/filesys/AsyncOp.h"
#include "files/filesys/Device.h"
#include "files/filesys/Handle.h"
#include "files/filesys/Manager.h"
#include "files/io/IOTestSupport.h"

#include "FileSysTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tq::core::filesys;
using Qorv::Thread::kTimeoutNone;

TEST(FileSysPosixDriver, ReadsHostFilesInPreferredChunksThroughPrefixAndMount)
{
    IOTest::ScratchDirectory scratch;
    std::string bytes = FileSysTest::Pattern(10000, 3);
    scratch.WriteFile("sub/file.bin", bytes);
    PosixDeviceDriver rooted(scratch.Path().c_str(), 4096);
    rooted.AddName("disk:");
    PosixDeviceDriver plain("", 4096);
    plain.AddName("host:");
    Manager manager;
    Device* defaultDevice = manager.AddDevice(nullptr);
    Device* disk = manager.AddDevice(&rooted);
    Device* host = manager.AddDevice(&plain);
    // The mount lets the default device find "sub/file.bin" through the host device.
    manager.AddMount(scratch.Path().c_str(), host);

    const std::pair<const char*, Device*> cases[] = {
        {"disk:/sub/file.bin", disk}, {"disk:sub/file.bin", disk}, {"sub/file.bin", defaultDevice}};
    for (const auto& [path, device] : cases) {
        AsyncOp op;
        ASSERT_TRUE(op.Open(path, 0, nullptr, nullptr, 0)) << path;
        // The open is waited on the device that took it, but the read and close go to the handle's
        // own device.
        device->Wait(&op, kTimeoutNone);
        ASSERT_EQ(op.GetStatus(), AsyncOp::kSuccess) << path;
        Handle* handle = op.m_pHandle;
        EXPECT_EQ(handle->m_Size, 10000);
        std::vector<char> buffer(12000);
        // The 12000-byte buffer is larger than the file, and the read ends after 10000 bytes.
        ASSERT_TRUE(op.Read(handle, buffer.data(), 0, buffer.size(), nullptr, nullptr, 0));
        handle->m_pDevice->Wait(&op, kTimeoutNone);
        EXPECT_EQ(op.m_BytesDone, 10000);
        EXPECT_EQ(std::string(buffer.data(), 10000), bytes);
        ASSERT_TRUE(op.Close(handle, nullptr, nullptr, 0));
        handle->m_pDevice->Wait(&op, kTimeoutNone);
    }

    AsyncOp missing;
    ASSERT_TRUE(missing.Open("disk:/none.bin", 0, nullptr, nullptr, 0));
    disk->Wait(&missing, kTimeoutNone);
    EXPECT_EQ(missing.GetStatus(), AsyncOp::kFailed);
}

} // namespace
