#pragma once
// Keeps a keychain store as one generic-password item of the host's
// keychain, found by the store's identifier and, when given, an access group
// (an empty group means the application's default). Thread-safe.

#include "sdk/foundation/Value.h"

#include <optional>
#include <string>

class KorrinKeychainWrapper {
public:
    // Updates the item when it exists, else adds it.
    static bool writeData(const Korrin::Foundation::Bytes& data, const std::string& identifier,
        const std::string& accessGroup);
    static std::optional<Korrin::Foundation::Bytes> readDataWithIdentifier(
        const std::string& identifier, const std::string& accessGroup);
    static void cleanWithIdentifier(const std::string& identifier, const std::string& accessGroup);
    static bool existsWithIdentifier(const std::string& identifier, const std::string& accessGroup);
};
