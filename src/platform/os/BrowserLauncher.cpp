/*
 * Records every requested address. Only when launching is enabled does it also start xdg-open on
 * the address as a child process, without waiting for it.
 */
#include "platform/os/BrowserLauncher.h"

#include "platform/os/CallRecord.h"

#include <spawn.h>

extern char** environ;

namespace Platform::Os {

namespace {
bool g_LaunchEnabled = false;
}

void BrowserLauncher::SetLaunchEnabled(bool enabled)
{
    g_LaunchEnabled = enabled;
}

int BrowserLauncher::Open(const std::string& address)
{
    CallRecord::AddText("BrowserLauncher::Open", address);
    if (!g_LaunchEnabled)
        return -1;
    pid_t child = 0;
    char program[] = "xdg-open";
    // argv needs writable strings, hence the copies of the program name and the address.
    std::string copy = address;
    char* argv[] = {program, copy.data(), nullptr};
    // posix_spawnp searches PATH for the program. A result of 0 means the program started, not
    // that a browser opened.
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    return 0;
}

} // namespace Platform::Os
