// This device's net id: a checksum of its unique id text or MAC address.
#include "net/vNetFuns.h"

#include "engine/txutility/TXUtil.h"
#include "platform/net/IPAddress.h"

#include <mutex>

namespace vNetFuns {

// Stays 0 until getMACAddressAsInt finds an id source or setMyNetId stores a nonzero id.
std::atomic<uint32_t> m_uiClientID {0};

namespace {

// Atomic, so setPropertyReader may swap the reader while getMACAddressAsInt loads it.
std::atomic<PropertyReader> g_propertyReader {nullptr};
std::mutex g_interfaceMutex;
// A std::string is not atomic, so it is only touched under g_interfaceMutex.
std::string g_interfaceName = kDefaultInterfaceName;

} // namespace

// The name argument is ignored. The unique id text wins whenever the reader returns a non-empty
// string.
uint32_t getMACAddressAsInt(const char*)
{
    const PropertyReader reader = g_propertyReader.load();
    const std::string unique = reader != nullptr ? reader("sys.dev.uniqueID") : std::string();
    uint32_t id;
    if (!unique.empty()) {
        id = tarnex::TXUtil::crc32(
            1, reinterpret_cast<const unsigned char*>(unique.data()), unsigned(unique.size()));
    } else {
        unsigned char mac[6];
        if (!getMACAddress(&mac, kDefaultInterfaceName))
            return m_uiClientID;
        id = tarnex::TXUtil::crc32(1, mac, sizeof mac);
    }
    m_uiClientID = id;
    return id;
}

bool getMACAddress(unsigned char (*mac)[6], const char*)
{
    return Qorv::Sockets::GetMACAddress(*mac, 0);
}

uint32_t getMyNetId()
{
    return m_uiClientID;
}

void setMyNetId(uint32_t id)
{
    // Zero is ignored, so a call cannot reset the id to its unset value.
    if (id != 0)
        m_uiClientID = id;
}

void setPropertyReader(PropertyReader reader)
{
    g_propertyReader = reader;
}

void setInterfaceName(const char* name)
{
    std::lock_guard<std::mutex> lock(g_interfaceMutex);
    // A null name becomes empty, which selects the default interface.
    g_interfaceName = name != nullptr ? name : "";
}

std::string getInterfaceName()
{
    std::lock_guard<std::mutex> lock(g_interfaceMutex);
    // A copy is returned, made while the lock is held.
    return g_interfaceName;
}

} // namespace vNetFuns
