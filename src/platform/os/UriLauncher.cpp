/*
 * Checks a URI's scheme and characters, then passes it to the installed recorder if there is one,
 * or else to xdg-open started through a short-lived forked child when a display variable is set.
 * With a recorder set, no process is started.
 */
#include "platform/os/UriLauncher.h"

#include "platform/os/Environment.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform::Os {

namespace {

std::function<bool(const std::string&)>& Recorder()
{
    // One process-wide recorder, created on first use, that SetRecorder replaces and Open consults
    // first.
    static std::function<bool(const std::string&)> recorder;
    return recorder;
}

bool HasDisplay()
{
    const char* x11 = Environment::Get("DISPLAY");
    const char* wayland = Environment::Get("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Starts xdg-open in a child that exits at once, so the opener is adopted by
// init and no zombie is left behind.
bool SpawnDetached(const char* uri)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t opener = 0;
        char* const arguments[] = {const_cast<char*>("xdg-open"), const_cast<char*>(uri), nullptr};
        const int result = posix_spawnp(&opener, "xdg-open", nullptr, nullptr, arguments, environ);
        // _exit skips the atexit handlers and stdio flushes the child inherited through fork.
        _exit(result == 0 ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) { }
    // Exit status 0 means only that posix_spawnp started the opener; the opener's own result is
    // never seen.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool UriLauncher::IsWellFormed(const char* uri)
{
    if (uri == nullptr || !std::isalpha(static_cast<unsigned char>(uri[0])))
        return false;
    const char* at = uri;
    while (std::isalnum(static_cast<unsigned char>(*at)) || *at == '+' || *at == '-' || *at == '.')
        ++at;
    if (*at != ':')
        return false;
    // The scan restarts at the first character, so the scheme is checked for control characters
    // too.
    for (at = uri; *at; ++at) {
        if (std::iscntrl(static_cast<unsigned char>(*at)))
            return false;
    }
    return true;
}

bool UriLauncher::Open(const char* uri)
{
    if (!IsWellFormed(uri))
        return false;
    if (Recorder())
        return Recorder()(uri);
    return HasDisplay() && SpawnDetached(uri);
}

void UriLauncher::SetRecorder(std::function<bool(const std::string&)> recorder)
{
    Recorder() = std::move(recorder);
}

} // namespace Platform::Os
