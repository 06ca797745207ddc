/*
 * Hands out the keychain chosen through Select, else one FileKeychain built on first use. The
 * choice is one atomic pointer, so reading it needs no lock.
 */
#include "platform/keychain/Keychain.h"

#include "platform/keychain/FileKeychain.h"

#include <atomic>

namespace Platform::Keychain {

namespace {

std::atomic<IKeychain*> g_Selected {nullptr};

} // namespace

IKeychain& Keychain::Current()
{
    static FileKeychain file;
    IKeychain* selected = g_Selected.load();
    return selected != nullptr ? *selected : file;
}

void Keychain::Select(IKeychain* keychain)
{
    g_Selected.store(keychain);
}

} // namespace Platform::Keychain
