// Decodes the input as Base64 text, and decodes the standard encoding of the
// input, which must give the input back.
#include "sdk/KorrinUtility.h"

#include <cstdlib>
#include <string>

namespace {

// Standard Base64 with '=' padding turns each three bytes into four characters; the single byte
// 0x4D makes group 0x4D0000, giving 'T', 'Q', '=', '='.
std::string Encode(const uint8_t* data, size_t size)
{
    static const char kAlphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t group = (uint32_t(data[i]) << 16) | (i + 1 < size ? data[i + 1] << 8 : 0)
            | (i + 2 < size ? data[i + 2] : 0);
        text += kAlphabet[group >> 18];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < size ? kAlphabet[group & 63] : '=';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Any text must decode to at most three bytes per four characters, plus two bytes of slack.
    if (KorrinUtility::base64DataFromString(text).size() > size * 3 / 4 + 2)
        std::abort();
    const Korrin::Foundation::Bytes decoded
        = KorrinUtility::base64DataFromString(Encode(data, size));
    // The round trip must give the input back exactly.
    if (decoded != Korrin::Foundation::Bytes(data, data + size))
        std::abort();
    return 0;
}
