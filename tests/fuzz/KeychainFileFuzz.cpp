// Reads the input as the keychain file; what reads must write back to the
// same bytes (the layout has one form only).
#include "platform/keychain/FileKeychain.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Platform::Keychain::FileKeychain;
    const std::vector<uint8_t> input(data, data + size);
    std::vector<FileKeychain::Item> items;
    if (!FileKeychain::Parse(input, items)) {
        if (!items.empty())
            std::abort();
        return 0;
    }
    std::vector<uint8_t> written;
    if (!FileKeychain::Serialize(items, written) || written != input)
        std::abort();
    return 0;
}
