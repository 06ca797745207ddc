// Which language pack the manager picks for a device or host language.
#include "files/io/IOTestSupport.h"
#include "files/localization/LanguageTable.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"
#include "platform/os/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

using Qorv::Localization::LocalizationManager;

TEST(LanguageChoiceTest, DeviceCodesMapToPackLanguages)
{
    struct Case {
        const char* device;
        const char* chosen;
    };
    const Case cases[] = {
        {"en", "en"},
        {"en-US", "en_gb"},
        {"en-GB", "en_gb"},
        {"en-AU", "en_gb"},
        {"es-MX", "es_co"},
        {"es-ES", "es_co"},
        {"es", "es"},
        {"fr", "fr"},
        // A regional code of a supported language gets that language, not English.
        {"fr-FR", "fr"},
        {"fr-CA", "fr"},
        {"pt-BR", "pt"},
        {"pt_PT", "pt"},
        {"de-CH", "de"},
        {"ja-JP", "ja"},
        {"nl-BE", "nl"},
        {"en_gb", "en_gb"},
        {"es_co", "es_co"},
        {"zh-Hans", "en_gb"},
        {"zh", "en_gb"},
        {"f", "en_gb"},
        {"frr", "en_gb"},
        {"", "en_gb"},
        {nullptr, "en_gb"},
    };
    for (const Case& c : cases) {
        LocalizationTest::FixedLanguage device(c.device);
        LocalizationManager manager(&device, &IOTest::Allocator(), nullptr, nullptr);
        EXPECT_STREQ(manager.GetLanguageCode(), c.chosen) << (c.device ? c.device : "null");
        EXPECT_EQ(manager.GetLanguage(), Qorv::Localization::FindLanguage(c.chosen));
    }
}

TEST(LanguageChoiceTest, HostLanguageComesFromLang)
{
    struct Case {
        const char* lang; // null: unset
        const char* device;
        const char* chosen;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr-FR", "fr"},
        {"pt_BR.UTF-8@latin", "pt-BR", "pt"},
        {"en_GB.UTF-8", "en-GB", "en_gb"},
        {"en_US.UTF-8", "en-US", "en_gb"},
        {"de", "de", "de"},
        {"es_MX", "es-MX", "es_co"},
        {"C", "", "en_gb"},
        {"C.UTF-8", "", "en_gb"},
        {"POSIX", "", "en_gb"},
        {"", "", "en_gb"},
        {nullptr, "", "en_gb"},
    };
    for (const Case& c : cases) {
        IOTest::ScopedVariable lang(
            "LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(Platform::Os::SystemLanguage::Get(), c.device) << (c.lang ? c.lang : "unset");
        LocalizationManager manager(nullptr, &IOTest::Allocator(), nullptr, nullptr);
        EXPECT_STREQ(manager.GetLanguageCode(), c.chosen) << (c.lang ? c.lang : "unset");
    }
}

} // namespace
