#pragma once
// Stateless helpers of the SDK: text checks, JSON text, dates, digests,
// Base64 and the older SDK's data files. Invalid input gives false, nothing,
// the empty text or empty bytes; never a failure. Thread-safe.

#include "sdk/foundation/Value.h"

#include <optional>
#include <string>

class KorrinUtility {
public:
    // A text of at least one character.
    static bool validString(const Korrin::Foundation::Value& value);
    // Any text, the empty one included.
    static bool validNSString(const Korrin::Foundation::Value& value);
    // The text, or the empty text for a value of another kind.
    static std::string safeNSString(const Korrin::Foundation::Value& value);
    // A non-empty UTF-8 text of only decimal digits (of any script), letters
    // and digits, or letters.
    static bool isOnlyDecimalCharacters(const std::string& text);
    static bool isOnlyAlphanumericCharacters(const std::string& text);
    static bool isOnlyLetterCharacters(const std::string& text);

    // The null value when the text is not a JSON object or array.
    static Korrin::Foundation::Value convertJSONStringToObject(const std::string& text);
    // Nothing unless a dictionary or array that JSON can hold.
    static std::optional<std::string> convertObjectToJSONString(
        const Korrin::Foundation::Value& value);

    // "YYYYMMdd_HHmmss" in UTC, the year week-based; "" without a date.
    static std::string getUTCDateStringFormat(std::optional<Korrin::Foundation::Date> date);
    // Lower-case hexadecimal digests: MD5 of the text's UTF-8 bytes, SHA-256
    // of its ASCII bytes (of no bytes when it is not ASCII).
    static std::string MD5HashString(const std::string& text);
    static std::string SHA256HashString(const std::string& text);
    // Base64 as the servers send it: characters outside the alphabet are
    // skipped, the first '=' ends the data, a group left unfinished without
    // '=' is dropped.
    static Korrin::Foundation::Bytes base64DataFromString(const std::string& text);
    // The older SDK's file of that name in the documents (or, with
    // `fromCacheDir`, the caches) folder; nothing when the key is not a
    // non-empty text or the file cannot be read.
    static std::optional<Korrin::Foundation::Bytes> praelLoadDataWithKey(
        const Korrin::Foundation::Value& key, bool fromCacheDir);
};
