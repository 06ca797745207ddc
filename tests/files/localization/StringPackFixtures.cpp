/*
 * Helpers for the pack tests: packs written by the builder's own WritePack, a PackFormat filled
 * from four values, and a possibly null UTF-16 pointer turned into a string.
 */
#include "files/localization/StringPackFixtures.h"

#include <gtest/gtest.h>

namespace LocalizationTest {

Bytes MakePack(
    std::initializer_list<StringPack::SourceString> strings, const StringPack::PackFormat& format)
{
    Bytes bytes;
    std::string error;
    // A failed write is reported, but the test goes on with whatever bytes were written.
    EXPECT_TRUE(StringPack::WritePack(strings, format, bytes, error)) << error;
    return bytes;
}

StringPack::PackFormat Format(uint8_t version, bool little, bool wide, bool hashed)
{
    StringPack::PackFormat format;
    format.version = version;
    format.littleEndian = little;
    format.wideOffsets = wide;
    format.hashedIds = hashed;
    return format;
}

std::u16string Text(const char16_t* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

} // namespace LocalizationTest
