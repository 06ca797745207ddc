#include "platform/os/HostFacts.h"

#include <cctype>
#include <cstdio>
#include <sys/utsname.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

// The uname record; all fields empty when the call fails.
utsname Names()
{
    utsname names {};
    if (uname(&names) != 0)
        names = utsname {};
    return names;
}

} // namespace

std::string HostFacts::SystemName()
{
    return Names().sysname;
}

std::string HostFacts::SystemRelease()
{
    return Names().release;
}

std::string HostFacts::Machine()
{
    return Names().machine;
}

std::string HostFacts::HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return std::string();
    return std::string(name);
}

std::string HostFacts::MachineId()
{
    std::FILE* file = std::fopen("/etc/machine-id", "r");
    if (file == nullptr)
        return std::string();
    char text[64] = {};
    const size_t read = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    std::string id;
    for (size_t i = 0; i < read && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
        id += text[i];
    return id.size() == 32 ? id : std::string();
}

} // namespace Platform::Os
