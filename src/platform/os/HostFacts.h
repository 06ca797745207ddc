#pragma once
// Facts about the host that stand in for the phone's device facts. Each is
// empty when the host does not tell.

#include <string>

namespace Platform::Os {

class HostFacts {
public:
    // uname: operating-system name ("Linux"), release and machine ("x86_64").
    static std::string SystemName();
    static std::string SystemRelease();
    static std::string Machine();
    // The host's name (gethostname).
    static std::string HostName();
    // The installation's id from /etc/machine-id (32 hexadecimal digits).
    static std::string MachineId();
    // The hardware address of the first network interface, by name, that
    // sits on a device (virtual and loopback interfaces are left out), as
    // six upper-case hexadecimal pairs joined by '-' ("02-FC-00-00-00-01").
    static std::string HardwareAddress();
};

} // namespace Platform::Os
