// Validates the input as a language code: a validated code is the input
// with "_" made "-", and validates again to itself.
#include "sdk/KorrinApplicationEnvironmentImpl.h"
#include "sdk/KorrinLog.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelSilent);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto code = KorrinApplicationEnvironmentImpl::validatedLanguageCode(text);
    if (!code)
        return 0;
    std::string expected = text;
    for (char& c : expected)
        c = c == '_' ? '-' : c;
    if (*code != expected || KorrinApplicationEnvironmentImpl::validatedLanguageCode(*code) != code)
        std::abort();
    return 0;
}
