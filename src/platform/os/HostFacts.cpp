/*
 * Collects host identity facts from uname, gethostname, /etc/machine-id and the interfaces under
 * /sys/class/net. Each returns empty when its source is missing or malformed. For the hardware
 * address, interface folder names are listed and sorted. Only those with a device entry are kept,
 * and the first whose address file parses as a non-zero six-pair address wins.
 */
#include "platform/os/HostFacts.h"

#include "platform/os/DirectoryListing.h"
#include "platform/os/FileStatus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace Platform::Os {

namespace {

// The uname record; all fields empty when the call fails.
utsname Names()
{
    utsname names {};
    // A failed call may leave fields partly written, so the record is reset to all empty.
    if (uname(&names) != 0)
        names = utsname {};
    return names;
}

constexpr char kInterfaces[] = "/sys/class/net";

// The first line of a small text file; empty when it cannot be read.
std::string FirstLine(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return std::string();
    // Zeroed so the buffer holds a terminated string; fgets keeps the newline, which the loop
    // below strips with any carriage return.
    char text[128] = {};
    const bool read = std::fgets(text, sizeof(text), file) != nullptr;
    std::fclose(file);
    std::string line = read ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// "02:fc:00:00:00:01" -> "02-FC-00-00-00-01"; empty unless six pairs, not all zero.
std::string FormatHardwareAddress(const std::string& text)
{
    // Seventeen characters is six two-digit pairs plus five separators; any other length is
    // rejected before the loop.
    if (text.size() != 17)
        return std::string();
    std::string formatted;
    bool zero = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Positions 2, 5, 8, 11 and 14 must be ':'; every other position must be a hexadecimal
        // digit.
        if (i % 3 == 2) {
            if (c != ':')
                return std::string();
            formatted += '-';
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            formatted += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Stays true only while every digit is '0', so "00:00:00:00:00:00" returns empty.
            zero = zero && c == '0';
        } else {
            return std::string();
        }
    }
    return zero ? std::string() : formatted;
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
    // One byte is held back so the zeroed last byte always terminates the name.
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
    // Stops at the first non-hexadecimal character, such as the trailing newline; any count other
    // than 32 digits returns empty.
    for (size_t i = 0; i < read && std::isxdigit(static_cast<unsigned char>(text[i])); ++i)
        id += text[i];
    return id.size() == 32 ? id : std::string();
}

std::string HostFacts::HardwareAddress()
{
    DirectoryListing listing;
    if (listing.Open(kInterfaces) != 0)
        return std::string();
    std::vector<std::string> names;
    while (listing.Next()) {
        // Skips ".", ".." and any other name starting with a dot.
        if (listing.Name()[0] != '.')
            names.push_back(listing.Name());
    }
    // readdir order is unspecified, so sorting makes the chosen interface the same on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string folder = std::string(kInterfaces) + "/" + name;
        FileStatus device;
        // Interfaces without a device entry are skipped.
        if (FileStatus::Query((folder + "/device").c_str(), device) != 0)
            continue;
        const std::string address = FormatHardwareAddress(FirstLine(folder + "/address"));
        if (!address.empty())
            return address;
    }
    return std::string();
}

} // namespace Platform::Os
