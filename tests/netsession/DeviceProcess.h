#pragma once
// A device of a multi-process test: this test program run again with one
// test selected and the device's settings in its environment (among them
// DAVIVOV_SESSION_ROLE, which keeps it in its parent's network), or another
// program. The parent reads what the device prints, line by line.

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct DeviceProcess {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// Runs `--gtest_filter=<test>` with the variables of `env` set.
DeviceProcess SpawnDevice(
    const char* test, const std::vector<std::pair<std::string, std::string>>& env);
// Runs the program at `path` with `args` (its name first) and the variables
// of `env` set; it reads nothing, and dies with its parent.
DeviceProcess SpawnProgram(const std::string& path, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env = {});
// The device's next output line (without its line end); false at its end.
// The device's test failures are passed on to stderr as they go by.
bool ReadLine(DeviceProcess& device, std::string& line);
// The rest of the device's next output line that starts with `key`; empty
// when the device ended without one.
std::string ReadValue(DeviceProcess& device, const std::string& key);
// Reads every device's lines as they come, whichever device writes, until
// all have ended (a device whose output nobody reads would stall when its
// pipe is full); `line` gets the device's index and each line.
void ReadAll(std::vector<DeviceProcess*> devices,
    const std::function<void(size_t device, const std::string& line)>& line);
// Reads the device's output to its end and waits for it; its exit code, or
// -1 when it did not exit.
int FinishDevice(DeviceProcess& device);
