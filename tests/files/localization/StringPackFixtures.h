#pragma once
// Packs for the string-pack tests, written by the builder's own code.

#include "../../../tools/stringpack/StringPackWriter.h"
#include "files/localization/ILanguageSource.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace LocalizationTest {

using Bytes = std::vector<uint8_t>;

// A pack of `strings` in `format`; fails the current test when it cannot be written.
Bytes MakePack(std::initializer_list<StringPack::SourceString> strings,
    const StringPack::PackFormat& format = StringPack::kDefaultFormat);

StringPack::PackFormat Format(uint8_t version, bool little, bool wide, bool hashed);

// The UTF-16 text as a std::u16string (empty for null).
std::u16string Text(const char16_t* text);

// A device that answers a fixed language code.
class FixedLanguage : public Qorv::Localization::ILanguageSource {
public:
    explicit FixedLanguage(const char* code)
        : mCode(code)
    {
    }
    const char* GetLanguage() override { return mCode; }

private:
    const char* mCode;
};

} // namespace LocalizationTest
