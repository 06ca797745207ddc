/*
 * Starts a test device as a child process whose standard output is a pipe and whose standard input
 * is /dev/null, and hands the parent the pipe's read end as an unbuffered stream. ReadLine and
 * ReadValue read one device line by line, while ReadAll polls several devices and reads their raw
 * descriptors. Mixing them works because the stream holds no buffered bytes. FinishDevice drains
 * what is left, closes the stream and reaps the child. Every reader echoes failure-looking lines
 * to stderr.
 */
#include "DeviceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

DeviceProcess SpawnProgram(const std::string& path, const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env)
{
    // Close-on-exec, so that no other device holds this one's pipe open.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    // argv is built before fork, so the child only has to exec. Its pointers stay valid because
    // the child's copy of args lives until execv.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A device never outlives its test, even one that failed or was killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come. Comparing
        // with the pid saved before fork catches that case.
        if (getppid() != parent)
            _exit(127);
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            dup2(nothing, 0);
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // If fork failed, pid is -1. The stream then reads end-of-file at once, and FinishDevice skips
    // waitpid.
    close(fds[1]);
    // Unbuffered: what ReadLine has not returned is still in the pipe for ReadAll.
    FILE* out = fdopen(fds[0], "r");
    if (out != nullptr)
        setvbuf(out, nullptr, _IONBF, 0);
    return {pid, out};
}

DeviceProcess SpawnDevice(
    const char* test, const std::vector<std::pair<std::string, std::string>>& env)
{
    return SpawnProgram(
        "/proc/self/exe", {"test_netsession", std::string("--gtest_filter=") + test}, env);
}

namespace {

// The device's test failures go to stderr as they go by.
void PassOnFailures(const DeviceProcess& device, const std::string& line)
{
    if (line.find("Failure") != std::string::npos || line.find("Which is") != std::string::npos
        || line.find(".cpp:") != std::string::npos)
        std::fprintf(stderr, "device %d: %s\n", int(device.pid), line.c_str());
}

} // namespace

bool ReadLine(DeviceProcess& device, std::string& line)
{
    // A line longer than 511 characters comes back split over several calls.
    char text[512];
    if (device.out == nullptr || std::fgets(text, sizeof text, device.out) == nullptr)
        return false;
    line = text;
    // For "ok\r\n" the last kept index is 1, so the erase starts at 2. For "\r\n" alone, npos + 1
    // wraps to 0 and the line becomes empty.
    line.erase(line.find_last_not_of("\r\n") + 1);
    PassOnFailures(device, line);
    return true;
}

std::string ReadValue(DeviceProcess& device, const std::string& key)
{
    for (std::string line; ReadLine(device, line);) {
        // Matches only at the start: key "port=" on "port=4000" yields "4000".
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    }
    return {};
}

void ReadAll(std::vector<DeviceProcess*> devices,
    const std::function<void(size_t device, const std::string& line)>& line)
{
    std::vector<std::string> pending(devices.size());
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<size_t> owner;
        for (size_t i = 0; i < devices.size(); ++i) {
            if (devices[i]->out != nullptr) {
                fds.push_back({fileno(devices[i]->out), POLLIN, 0});
                owner.push_back(i);
            }
        }
        // Returns once every device has ended, or when poll fails.
        if (fds.empty() || poll(fds.data(), fds.size(), -1) < 0)
            return;
        for (size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0)
                continue;
            DeviceProcess& device = *devices[owner[k]];
            char bytes[4096];
            const ssize_t n = read(fds[k].fd, bytes, sizeof bytes);
            // End of file or a read error closes the device, so the next round no longer polls it.
            if (n <= 0) {
                std::fclose(device.out);
                device.out = nullptr;
                continue;
            }
            std::string& text = pending[owner[k]];
            text.append(bytes, size_t(n));
            // Only complete lines are handed on; a tail without '\n' waits in pending for the next
            // read.
            for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
                PassOnFailures(device, text.substr(0, end));
                line(owner[k], text.substr(0, end));
            }
        }
    }
}

int FinishDevice(DeviceProcess& device)
{
    // Read to the end rather than close early: a device still writing its
    // last lines to a pipe nobody reads would die of SIGPIPE.
    for (std::string line; ReadLine(device, line);) { }
    if (device.out != nullptr)
        std::fclose(device.out);
    device.out = nullptr;
    int status = -1;
    if (device.pid > 0)
        waitpid(device.pid, &status, 0);
    // A device killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
