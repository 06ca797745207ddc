#pragma once
// Where the string packs learn the device's language. The device module
// answers with the phone's first preferred language ("en", "fr", "en-GB",
// "pt-BR"); a null source means the host's language (Platform::Os).

namespace Qorv::Localization {

class ILanguageSource {
public:
    virtual ~ILanguageSource() = default;
    // The language code as 8-bit text; null or empty when unknown.
    virtual const char* GetLanguage() = 0;
};

} // namespace Qorv::Localization
