// Which language pack the manager picks for a device or host language.
#include "files/io/IOTestSupport.h"
#include "files/localization/LanguageTable.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"
#include "platform/os/SystemLanguage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Qorv::Localization::LocalizationManager;

TEST(LanguageChoiceTest, DeviceCodesMapToPackLanguages)
{
    struct Case {
        const char* device;
        const char* chosen;
    };
    // The plain "en" keeps "en", but any English region, including en-US, gets en_gb; any Spanish
    // region gets es_co while plain "es" keeps "es"; unsupported, malformed ("f", "frr"), empty
    // and null codes fall back to en_gb.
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
        // The fixed device language supplies the code; the manager gets only it and the shared
        // test allocator.
        LocalizationTest::FixedLanguage device(c.device);
        LocalizationManager manager(&device, &IOTest::Allocator(), nullptr, nullptr);
        EXPECT_STREQ(manager.GetLanguageCode(), c.chosen) << (c.device ? c.device : "null");
        // The chosen language must be the very table entry that FindLanguage gives for the chosen
        // code, so code and language agree.
        EXPECT_EQ(manager.GetLanguage(), Qorv::Localization::FindLanguage(c.chosen));
    }
}

std::optional<std::string> Value(const char* text)
{
    // Null maps to nullopt, so the variable is unset rather than set to an empty string.
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The locale of messages is LC_ALL, else LC_MESSAGES, else LANG (the first set
// and not empty); its language and territory give the device code.
TEST(LanguageChoiceTest, HostLanguageFollowsTheMessagesLocale)
{
    struct Case {
        const char* all; // LC_ALL; null: unset
        const char* messages; // LC_MESSAGES
        const char* lang; // LANG
        const char* device;
        const char* locale;
        const char* chosen;
    };
    // The locale keeps language and territory and drops the codeset and modifier
    // ("pt_BR.UTF-8@latin" gives "pt_BR"); the device code keeps the territory as "-XX" for some
    // locales (en-GB, pt-PT, es-CO) and drops it for others (en_US gives "en"); C, C.UTF-8 and
    // POSIX give empty codes.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", "en", "en_US", "en"},
        {nullptr, nullptr, "en_GB.UTF-8", "en-GB", "en_GB", "en_gb"},
        {nullptr, nullptr, "en_AU.UTF-8", "en-AU", "en_AU", "en_gb"},
        {nullptr, nullptr, "pt_BR.UTF-8@latin", "pt", "pt_BR", "pt"},
        {nullptr, nullptr, "pt_PT.UTF-8", "pt-PT", "pt_PT", "pt"},
        {nullptr, nullptr, "es_ES.UTF-8", "es", "es_ES", "es"},
        {nullptr, nullptr, "es_CO.UTF-8", "es-CO", "es_CO", "es_co"},
        {nullptr, nullptr, "es_MX", "es-MX", "es_MX", "es_co"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr", "fr_FR", "fr"},
        {nullptr, nullptr, "fr_CA.UTF-8", "fr", "fr_CA", "fr"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "de", "de_DE", "de"},
        {nullptr, nullptr, "it_CH.UTF-8", "it", "it_CH", "it"},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja", "ja_JP", "ja"},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko", "ko_KR", "ko"},
        {nullptr, nullptr, "ru_RU.UTF-8", "ru", "ru_RU", "ru"},
        {nullptr, nullptr, "nl_BE.UTF-8", "nl", "nl_BE", "nl"},
        {nullptr, nullptr, "de", "de", "de", "de"},
        // Languages without a pack fall back to British English.
        {nullptr, nullptr, "sv_SE.UTF-8", "sv-SE", "sv_SE", "en_gb"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN", "zh_CN", "en_gb"},
        {nullptr, nullptr, "C", "", "", "en_gb"},
        {nullptr, nullptr, "C.UTF-8", "", "", "en_gb"},
        {nullptr, nullptr, "POSIX", "", "", "en_gb"},
        {nullptr, nullptr, "", "", "", "en_gb"},
        {nullptr, nullptr, nullptr, "", "", "en_gb"},
        // Which variable names the language.
        {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "de", "de_DE", "de"},
        {nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "fr", "fr_FR", "fr"},
        {"", "", "ko_KR.UTF-8", "ko", "ko_KR", "ko"},
        {"C.UTF-8", nullptr, "ja_JP.UTF-8", "", "", "en_gb"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.all ? c.all : "-") + " "
            + (c.messages ? c.messages : "-") + " " + (c.lang ? c.lang : "-");
        // All three variables are set or unset for each case, so none carries over from the one
        // before.
        IOTest::ScopedVariable all("LC_ALL", Value(c.all));
        IOTest::ScopedVariable messages("LC_MESSAGES", Value(c.messages));
        IOTest::ScopedVariable lang("LANG", Value(c.lang));
        // The empty LC_ALL and LC_MESSAGES case reaches LANG, while a set "C.UTF-8" in LC_ALL wins
        // over LANG and gives an empty code.
        EXPECT_EQ(Platform::Os::SystemLanguage::Get(), c.device) << label;
        EXPECT_EQ(Platform::Os::SystemLanguage::GetLocale(), c.locale) << label;
        // With no device language given, the manager chooses from the host locale set above.
        LocalizationManager manager(nullptr, &IOTest::Allocator(), nullptr, nullptr);
        EXPECT_STREQ(manager.GetLanguageCode(), c.chosen) << label;
    }
}

} // namespace
