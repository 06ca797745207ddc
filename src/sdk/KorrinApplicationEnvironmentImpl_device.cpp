// Device facts: carrier, model, hardware and IP addresses and the vendor
// identifier, from the host's device facts.
#include "sdk/KorrinApplicationEnvironmentImpl.h"

#include "platform/crypto/Digest.h"
#include "platform/os/HostFacts.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/Bundle.h"

#include <cstdio>

using Platform::Net::DeviceFacts;

namespace {

constexpr uint32_t kLoopback = 0x7F000001u;

// Prepends zeros until the text has three characters: "1" becomes "001" and "" becomes "000".
// Longer codes are left as they are.
std::string PaddedCode(std::string code)
{
    while (code.size() < 3)
        code = "0" + code;
    return code;
}

std::string DottedText(uint32_t ipv4)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ipv4 >> 24, (ipv4 >> 16) & 255,
        (ipv4 >> 8) & 255, ipv4 & 255);
    return text;
}

} // namespace

std::string KorrinApplicationEnvironmentImpl::networkInterface() const
{
    const Korrin::Foundation::Value name
        = Korrin::Foundation::Bundle::objectForInfoDictionaryKey("KorrinNetworkInterface");
    // Empty when the key is absent or not text, which means no preferred interface.
    return name.isText() ? name.text() : std::string();
}

std::string KorrinApplicationEnvironmentImpl::carrierIdentifier(
    const std::optional<Platform::Net::CarrierFacts>& carrier)
{
    std::string country = "000";
    std::string network = "000";
    // With no carrier the result is "000000". With MCC "310", no or empty MNC and the name
    // "Verizon", it is "310012". Any other carrier lacking an MNC gets "000".
    if (carrier) {
        if (carrier->mobileCountryCode)
            country = *carrier->mobileCountryCode;
        if (carrier->mobileNetworkCode && !carrier->mobileNetworkCode->empty())
            network = *carrier->mobileNetworkCode;
        else if (carrier->carrierName == std::optional<std::string>("Verizon"))
            network = "012";
    }
    return PaddedCode(country) + PaddedCode(network);
}

std::string KorrinApplicationEnvironmentImpl::getCarrier()
{
    const std::string carrier = carrierIdentifier(DeviceFacts::Current().Carrier());
    KorrinLog::getComponent()->write(
        KorrinLog::kLevelDebug, this, "Carrier identifier [mccCode][mncCode]: %s", carrier.c_str());
    return carrier;
}

std::string KorrinApplicationEnvironmentImpl::getDeviceString()
{
    return Platform::Os::HostFacts::Machine();
}

std::string KorrinApplicationEnvironmentImpl::getMACAddress()
{
    uint8_t bytes[6];
    if (!DeviceFacts::Current().HardwareAddress(networkInterface(), bytes))
        return std::string();
    // 17 characters (six pairs and five dashes) plus the terminator.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2],
        bytes[3], bytes[4], bytes[5]);
    return text;
}

// The first address on the named interface, else the last one seen on
// another (with no name configured, the first one anywhere).
std::string KorrinApplicationEnvironmentImpl::getIPAddress()
{
    const std::string name = networkInterface();
    std::string found;
    for (const auto& address : DeviceFacts::Current().IPv4Addresses()) {
        if (address.ipv4 == 0 || address.ipv4 == kLoopback)
            continue;
        found = DottedText(address.ipv4);
        if (name.empty() || address.interfaceName == name)
            break;
    }
    return found.empty() ? "127.0.0.1" : found;
}

std::string KorrinApplicationEnvironmentImpl::getIdentifierForVendor()
{
    const std::string machineId = DeviceFacts::Current().MachineId();
    if (machineId.empty())
        return std::string();
    const std::string bundleId = getApplicationBundleId();
    const size_t dot = bundleId.rfind('.');
    // The key drops the last dot-separated part, so "com.example.game" keys with "com.example" and
    // apps sharing that prefix get the same identifier. An id with no dot is used whole.
    const std::string vendor = dot == std::string::npos ? bundleId : bundleId.substr(0, dot);
    const auto hash = Platform::Crypto::Digest::HmacSha256(
        vendor.data(), vendor.size(), machineId.data(), machineId.size());
    // Only the first 16 of HMAC-SHA256's 32 bytes are used, grouped 8-4-4-4-12. That is 32 hex
    // digits and 4 dashes plus the terminator, 37 bytes.
    char text[37];
    std::snprintf(text, sizeof text,
        "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", hash[0], hash[1],
        hash[2], hash[3], hash[4], hash[5], hash[6], hash[7], hash[8], hash[9], hash[10], hash[11],
        hash[12], hash[13], hash[14], hash[15]);
    return text;
}
