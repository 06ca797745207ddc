/*
 * Maps each keychain-store call onto the current platform keychain, addressing one item by its
 * identifier and access group. Writes first look the item up, then either add or update it.
 */
#include "sdk/KorrinKeychainWrapper.h"

#include "platform/keychain/Keychain.h"

using Korrin::Foundation::Bytes;
using namespace Platform::Keychain;

bool KorrinKeychainWrapper::writeData(
    const Bytes& data, const std::string& identifier, const std::string& accessGroup)
{
    IKeychain& keychain = Keychain::Current();
    const KeychainQuery query {identifier, accessGroup};
    // Any status other than found or not-found makes the write fail without touching the item.
    const int found = keychain.Find(query);
    if (found == kStatusItemNotFound)
        return keychain.Add(query, data) == kStatusSuccess;
    if (found == kStatusSuccess)
        return keychain.Update(query, data) == kStatusSuccess;
    return false;
}

std::optional<Bytes> KorrinKeychainWrapper::readDataWithIdentifier(
    const std::string& identifier, const std::string& accessGroup)
{
    Bytes data;
    if (Keychain::Current().Read({identifier, accessGroup}, data) != kStatusSuccess)
        return std::nullopt;
    return data;
}

void KorrinKeychainWrapper::cleanWithIdentifier(
    const std::string& identifier, const std::string& accessGroup)
{
    // The delete status is ignored, so cleaning an item that does not exist reports nothing.
    Keychain::Current().Delete({identifier, accessGroup});
}

bool KorrinKeychainWrapper::existsWithIdentifier(
    const std::string& identifier, const std::string& accessGroup)
{
    return Keychain::Current().Find({identifier, accessGroup}) == kStatusSuccess;
}
