/*
 * Implements the utility helpers on top of the foundation value, JSON, date and file modules and
 * the platform digest and Unicode class modules. A private UTF-8 walker feeds the three
 * character-class checks and the ASCII test for SHA-256. A private hex writer formats both
 * digests, and a Base64 character table drives the hand-written decoder.
 */
#include "sdk/KorrinUtility.h"

#include "platform/crypto/Digest.h"
#include "platform/os/StoragePaths.h"
#include "platform/os/UnicodeClass.h"
#include "sdk/KorrinLog.h"
#include "sdk/foundation/DateFormatter.h"
#include "sdk/foundation/FileManager.h"
#include "sdk/foundation/Json.h"

using Korrin::Foundation::Bytes;
using Korrin::Foundation::Value;
using Platform::Os::UnicodeClass;

namespace {

// Calls `accept` for every code point of a UTF-8 text; false on a byte
// sequence that is not UTF-8 or on a code point `accept` refuses.
template <class Accept> bool EveryCodePoint(const std::string& text, Accept accept)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; a continuation byte (0x80 to 0xBF) as lead
        // gives 0 and fails.
        const size_t length = lead < 0x80 ? 1
            : lead >= 0xF0                ? 4
            : lead >= 0xE0                ? 3
            : lead >= 0xC0                ? 2
                                          : 0;
        // Leads above 0xF4 are refused, and so is a sequence that runs past the end of the text.
        if (length == 0 || lead > 0xF4 || i + length > text.size())
            return false;
        // Keeps the lead's payload bits; the mask is 0x1F for two bytes, 0x0F for three and 0x07
        // for four. For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!accept(codePoint))
            return false;
        i += length;
    }
    return true;
}

template <size_t N> std::string Hex(const std::array<uint8_t, N>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        // High nibble first: byte 0xA5 gives "a5".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    // Any other character, line breaks and '-' included, gives -1, so the decoder skips it.
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

} // namespace

bool KorrinUtility::validString(const Value& value)
{
    return value.isText() && !value.text().empty();
}

bool KorrinUtility::validNSString(const Value& value)
{
    return value.isText();
}

std::string KorrinUtility::safeNSString(const Value& value)
{
    return value.text();
}

bool KorrinUtility::isOnlyDecimalCharacters(const std::string& text)
{
    // The empty text is refused before the walk, which would otherwise accept it.
    return !text.empty() && EveryCodePoint(text, UnicodeClass::IsDecimalDigit);
}

bool KorrinUtility::isOnlyAlphanumericCharacters(const std::string& text)
{
    return !text.empty() && EveryCodePoint(text, UnicodeClass::IsAlphanumeric);
}

bool KorrinUtility::isOnlyLetterCharacters(const std::string& text)
{
    return !text.empty() && EveryCodePoint(text, UnicodeClass::IsLetter);
}

Value KorrinUtility::convertJSONStringToObject(const std::string& text)
{
    // A parse failure becomes the null value rather than an empty container.
    return Korrin::Foundation::Json::parse(text).value_or(Value());
}

std::optional<std::string> KorrinUtility::convertObjectToJSONString(const Value& value)
{
    // Scalars are refused before writing; the writer's own result decides the rest.
    if (value.kind() != Value::Kind::kDictionary && value.kind() != Value::Kind::kArray)
        return std::nullopt;
    return Korrin::Foundation::Json::write(value);
}

std::string KorrinUtility::getUTCDateStringFormat(std::optional<Korrin::Foundation::Date> date)
{
    if (!date)
        return std::string();
    using Korrin::Foundation::DateFormatter;
    // The formatter is built on each call, so the helper keeps no shared state.
    return DateFormatter("YYYYMMdd_HHmmss", DateFormatter::kUtc).stringFromDate(*date);
}

std::string KorrinUtility::MD5HashString(const std::string& text)
{
    return Hex(Platform::Crypto::Digest::Md5(text.data(), text.size()));
}

std::string KorrinUtility::SHA256HashString(const std::string& text)
{
    // A text with any non-ASCII or malformed byte is hashed as zero bytes, giving the digest of
    // the empty input.
    const bool ascii = EveryCodePoint(text, [](uint32_t c) { return c < 0x80; });
    return Hex(Platform::Crypto::Digest::Sha256(text.data(), ascii ? text.size() : 0));
}

Bytes KorrinUtility::base64DataFromString(const std::string& text)
{
    Bytes bytes;
    uint32_t group = 0;
    int pending = 0;
    for (const char c : text) {
        // On '=', the leftover bits become bytes. Two characters (12 bits) give one byte, group >>
        // 4, so "TQ==" gives 'M'. Three characters (18 bits) give group >> 10 and the low byte of
        // group >> 2, so "TWE=" gives "Ma". One character gives nothing.
        if (c == '=') {
            if (pending >= 2)
                bytes.push_back(static_cast<uint8_t>(group >> (6 * pending - 8)));
            if (pending == 3)
                bytes.push_back(static_cast<uint8_t>(group >> 2));
            return bytes;
        }
        const int value = Base64Value(c);
        // Skipped characters do not count toward the four-character group.
        if (value < 0)
            continue;
        group = (group << 6) | static_cast<uint32_t>(value);
        // Four characters make 24 bits, written as three bytes with the most significant first.
        if (++pending == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
            pending = 0;
        }
    }
    return bytes;
}

std::optional<Bytes> KorrinUtility::praelLoadDataWithKey(const Value& key, bool fromCacheDir)
{
    if (!validString(key))
        return std::nullopt;
    const std::string folder = fromCacheDir ? Platform::Os::StoragePaths::CachesDirectory()
                                            : Platform::Os::StoragePaths::DocumentsDirectory();
    // The key is used as the file name under the chosen folder.
    const std::string path = folder + "/" + key.text();
    std::optional<Bytes> data = Korrin::Foundation::FileManager::contentsAtPath(path);
    // Both outcomes are logged at debug level with the resolved path.
    if (data)
        KorrinLog::getComponent()->write(KorrinLog::kLevelDebug,
            "Loaded Prael data: \"%s\", size: %d, from path: %s.", key.text().c_str(),
            static_cast<int>(data->size()), path.c_str());
    else
        KorrinLog::getComponent()->write(KorrinLog::kLevelDebug,
            "No Prael data loaded: \"%s\", from path: %s.", key.text().c_str(), path.c_str());
    return data;
}
