// Reads the input as a preferences file and checks that what was kept writes
// back to a file that reads to the same entries and is no longer than the
// part of the input that was accepted.
#include "objects/runtime/CPreferencesHolder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> input(data, data + size);
    CPreferencesHolder& holder = CPreferencesHolder::instance();
    const size_t accepted = holder.parse(input);
    Check(accepted <= input.size());
    const std::vector<unsigned char> written = holder.serialize();
    Check(written.size() <= accepted);
    CPreferencesHolder::shutdown();

    CPreferencesHolder& again = CPreferencesHolder::instance();
    Check(again.parse(written) == written.size());
    Check(again.serialize() == written);
    CPreferencesHolder::shutdown();
    return 0;
}
