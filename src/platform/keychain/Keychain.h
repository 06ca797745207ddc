#pragma once
// The keychain the application uses: the file keychain of the data
// directory unless a test chose another. Choose at start-up or in tests,
// while no other thread uses the keychain.

#include "platform/keychain/IKeychain.h"

namespace Platform::Keychain {

class Keychain {
public:
    static IKeychain& Current();
    // Not owned; null restores the file keychain.
    static void Select(IKeychain* keychain);
};

} // namespace Platform::Keychain
