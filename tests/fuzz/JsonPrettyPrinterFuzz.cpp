// Indents the input: the result is the input itself, or the input with only
// line breaks and tabs added.
#include "sdk/KorrinLog.h"
#include "sdk/KorrinNetworkConnection.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KorrinLog::getComponent()->setThresholdLevel(KorrinLog::kLevelSilent);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string pretty = KorrinNetworkConnection::prettyPrintJSONString(text);
    std::string stripped;
    for (size_t i = 0, k = 0; i < pretty.size(); ++i) {
        if (k < text.size() && pretty[i] == text[k]) {
            stripped += pretty[i];
            ++k;
        } else if (pretty[i] != '\n' && pretty[i] != '\t') {
            std::abort();
        }
    }
    if (stripped != text)
        std::abort();
    return 0;
}
