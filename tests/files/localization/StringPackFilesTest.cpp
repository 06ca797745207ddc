// Pack files: where the manager looks for them, the singleton's preload, and
// the packs the build puts into the bundle.
#include "files/io/IOTestSupport.h"
#include "files/localization/LanguageTable.h"
#include "files/localization/LocalizationManager.h"
#include "files/localization/StringPackFixtures.h"
#include "platform/os/StoragePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LocalizationTest::Bytes;
using LocalizationTest::MakePack;
using LocalizationTest::Text;
using Qorv::Localization::LocalizationManager;

// Packs are binary, so every byte, zeros included, is carried into the string that WriteFile
// takes.
std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The folder of the bundle's string sources, located relative to the fixtures directory that the
// build defines.
const std::filesystem::path kSourceRoot
    = std::filesystem::path(DAVIVOV_FIXTURES_DIR) / "../../bundle";

std::string ReadSource(const std::filesystem::path& path)
{
    // Binary mode keeps CRLF line ends as they were written, and ParseSource accepts them.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The strings of a source file by id; fails the current test when it does not parse.
std::map<uint32_t, std::u16string> ReadStrings(const std::filesystem::path& path)
{
    std::vector<StringPack::SourceString> strings;
    std::string error;
    // EXPECT rather than ASSERT, so a bad source is reported while the caller still receives
    // whatever strings were parsed.
    EXPECT_TRUE(StringPack::ParseSource(ReadSource(path), strings, error)) << path << ": " << error;
    std::map<uint32_t, std::u16string> byId;
    for (StringPack::SourceString& s : strings) {
        // The parser rejects duplicate ids, so after a successful parse no entry is overwritten
        // here.
        byId[s.id] = std::move(s.text);
    }
    return byId;
}

// UTF-8 of well-formed UTF-16, for messages.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        // The next unit is taken as the low half of the pair. For example, D83C DFB2 gives 0x10000
        // + (0x3C << 10) + 0x3B2 = 0x1F3B2.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // Each code point takes 1 to 4 bytes depending on its range: the lead byte marks the
        // length, and every following byte carries six bits.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The arguments a text's format specifications take: the printf ones ("%s",
// "%d", "%5.2f") in order, the ordered ones ("%1".."%9") in any order, and
// any other '%' (which a formatter would misread) as "%?". "%%" takes none.
struct Format {
    // Printf specifications and "%?" markers, compared in the order they appear.
    std::vector<std::u16string> sequential;
    // A multiset, so numbered specifications may appear in any order, but a repeated "%2" counts
    // twice.
    std::multiset<std::u16string> ordered;
    bool operator==(const Format&) const = default;
};

Format FormatOf(const std::u16string& text)
{
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    Format format;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        // "%%" is a literal percent sign: both characters are skipped and nothing is recorded.
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        auto skip = [&](size_t at, auto accept) {
            while (at < text.size() && accept(text[at])) {
                ++at;
            }
            return at;
        };
        // `digits` ends the run of digits right after '%' and is used only for the numbered form.
        // `end` also allows a leading '-' and a '.precision' before the letter.
        const size_t digits = skip(i + 1, isDigit);
        size_t end = skip(skip(i + 1, [](char16_t c) { return c == u'-'; }), isDigit);
        if (end < text.size() && text[end] == u'.') {
            end = skip(end + 1, isDigit);
        }
        // A letter closes a printf specification, which is kept whole. In "%5.2f", `end` runs past
        // '5', '.' and '2' to 'f', so "%5.2f" is recorded and scanning resumes after it.
        if (end < text.size() && isLetter(text[end])) {
            format.sequential.push_back(text.substr(i, end + 1 - i));
            i = end;
        } else if (digits > i + 1) {
            format.ordered.insert(text.substr(i, digits - i));
            // Minus one because the loop's ++i then lands on the first character after the digits.
            i = digits - 1;
        } else {
            // A '%' that fits neither form, as at the end of "100 %", or as in "%-x".
            format.sequential.push_back(u"%?");
        }
    }
    return format;
}

// Each test gets its own scratch bundle directory. TearDown destroys the singleton first, because
// its packs came from mAllocator, and only then checks that no blocks are left.
class StringPackFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Os::StoragePaths::SetBundleDirectory(mBundle.Path().c_str());
    }
    void TearDown() override
    {
        LocalizationManager::Destroy();
        Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
        EXPECT_EQ(mAllocator.mnLive, 0);
    }

    IOTest::ScratchDirectory mBundle;
    IOTest::MallocAllocator mAllocator;
    // The manager turns "fr-FR" into the code "fr", which names the strings_fr.dat files.
    LocalizationTest::FixedLanguage mDevice {"fr-FR"};
};

TEST_F(StringPackFilesTest, SingletonPreloadsAndLoadsTheLanguagesFolders)
{
    mBundle.WriteFile("pre/strings_fr.dat", AsString(MakePack({{1, u"pr\u00E9charg\u00E9"}})));
    mBundle.WriteFile("Vantry/strings/strings_fr.dat", AsString(MakePack({{2, u"plateau"}})));
    mBundle.WriteFile("Vantry/strings/strings_en_gb.dat", AsString(MakePack({{2, u"board"}})));

    // The last folder is loaded at creation, so id 1 is readable before any LoadStrings call. The
    // first folder is where LoadStrings() with no arguments looks.
    LocalizationManager* manager
        = LocalizationManager::GetInstance(&mDevice, &mAllocator, "Vantry/strings/", "pre/");
    ASSERT_NE(manager, nullptr);
    // Once the instance exists, it is returned whatever arguments are passed, including none.
    EXPECT_EQ(LocalizationManager::GetInstance(nullptr, nullptr, nullptr, nullptr), manager);
    EXPECT_EQ(LocalizationManager::GetInstance(), manager);
    EXPECT_STREQ(manager->GetLanguageCode(), "fr");
    EXPECT_EQ(Text(manager->GetString(1)), u"pr\u00E9charg\u00E9");
    // The preloaded pack is number 0, so the folder's pack becomes 1.
    EXPECT_EQ(manager->LoadStrings(), 1);
    EXPECT_EQ(Text(manager->GetString(2)), u"plateau");

    LocalizationManager::Destroy();
    EXPECT_EQ(LocalizationManager::GetInstance(), nullptr);
    EXPECT_EQ(mAllocator.mnLive, 0);
}

TEST_F(StringPackFilesTest, UnreadableOrDamagedFilesAddNothing)
{
    mBundle.WriteFile("bad/strings_fr.dat", "\x05\x01\x01\x01\xFF\xFF");
    mBundle.WriteFile("empty/strings_fr.dat", "");
    mBundle.WriteFile("good/strings_fr.dat", AsString(MakePack({{3, u"trois"}})));
    // Neither folder exists, so construction loads nothing.
    LocalizationManager manager(&mDevice, &mAllocator, "missing/", "missing-too/");
    EXPECT_EQ(manager.GetPackCount(), 0);
    // In these tests a failed load returns the pack count at that moment. That is the same number
    // a successful load gives its new pack, so success shows in GetPackCount or in a lookup, not
    // in the result.
    EXPECT_EQ(manager.LoadStrings(), 0);
    EXPECT_EQ(manager.LoadStrings("bad/", nullptr), 0);
    EXPECT_EQ(manager.LoadStrings("empty/", nullptr), 0);
    // The good file becomes pack 0, so the failures after it return 1.
    EXPECT_EQ(manager.LoadStrings("good/", nullptr), 0);
    EXPECT_EQ(manager.LoadStrings("bad/", nullptr), 1);
    EXPECT_EQ(manager.LoadStrings("strings_fr.dat/", nullptr), 1); // a directory
    EXPECT_EQ(Text(manager.GetString(3)), u"trois");
}

TEST_F(StringPackFilesTest, FormatNamesTheFileWithTheLanguageCode)
{
    const std::string root = mBundle.Path().string();
    mBundle.WriteFile("env/letters_fr.dat", AsString(MakePack({{4, u"quatre"}})));
    mBundle.WriteFile("env/100%_fr%d.dat", AsString(MakePack({{5, u"cinq"}})));
    mBundle.WriteFile("env/plain.dat", AsString(MakePack({{6, u"six"}})));
    LocalizationManager manager(&mDevice, &mAllocator, nullptr, nullptr);
    // When a format is given, the folder argument is not used, and "%s" becomes "fr".
    EXPECT_EQ(manager.LoadStrings("ignored/", (root + "/env/letters_%s.dat").c_str()), 0);
    // Only "%s" and "%%" are converted: a format from data cannot pull arguments.
    EXPECT_EQ(manager.LoadStrings(nullptr, (root + "/env/100%%_%s%d.dat").c_str()), 1);
    // A format without "%s" names the file exactly as written.
    EXPECT_EQ(manager.LoadStrings(nullptr, (root + "/env/plain.dat").c_str()), 2);
    EXPECT_EQ(
        manager.LoadStrings(nullptr, (root + "/env/%s%s.dat").c_str()), 3); // "fr%s.dat" is missing
    EXPECT_EQ(Text(manager.GetString(4)), u"quatre");
    EXPECT_EQ(Text(manager.GetString(5)), u"cinq");
    EXPECT_EQ(Text(manager.GetString(6)), u"six");
}

// Texts an id lacks in the language's pack come from the British English pack
// of the same place, one id at a time, and go when that pack is removed.
TEST_F(StringPackFilesTest, MissingIdsFallBackToBritishEnglish)
{
    mBundle.WriteFile("a/strings_fr.dat", AsString(MakePack({{1, u"un"}})));
    mBundle.WriteFile(
        "a/strings_en_gb.dat", AsString(MakePack({{1, u"one"}, {2, u"two"}, {3, u"$5 toll"}})));
    mBundle.WriteFile("b/strings_fr.dat", AsString(MakePack({{2, u"deux"}})));
    mBundle.WriteFile("only-english/strings_en_gb.dat", AsString(MakePack({{9, u"nine"}})));
    LocalizationManager manager(&mDevice, &mAllocator, nullptr, nullptr);

    // One call loads the French pack and, from the same folder, the British English pack behind
    // it. Ids 2 and 3 therefore come from the fallback, whose '$' is converted like any other
    // text.
    const int first = manager.LoadStrings("a/", nullptr);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Text(manager.GetString(1)), u"un");
    EXPECT_EQ(Text(manager.GetString(2)), u"two");
    EXPECT_EQ(Text(manager.GetString(3)), u"\u221E5 toll");
    EXPECT_EQ(manager.GetString(4), nullptr);

    // A pack of the language itself wins over the fallback until it is removed.
    const int second = manager.LoadStrings("b/", nullptr);
    EXPECT_EQ(Text(manager.GetString(2)), u"deux");
    // FindPack takes the number that LoadStrings returned.
    manager.RemoveStrings(manager.FindPack(second));
    EXPECT_EQ(Text(manager.GetString(2)), u"two");
    // Removing the first pack removes its fallback texts with it.
    manager.RemoveStrings(manager.FindPack(first));
    EXPECT_EQ(manager.GetString(2), nullptr);

    // Without the language's own file nothing is loaded, the fallback neither.
    EXPECT_EQ(manager.LoadStrings("only-english/", nullptr), manager.GetPackCount());
    EXPECT_EQ(manager.GetString(9), nullptr);
}

// The bundle's packs, built by the stringpack tool from bundle/strings, hold
// every string of their source, in each of the twelve languages.
TEST(BundleStringPacksTest, BuiltPacksHoldTheirSources)
{
    // This test reads the bundle the build produced, not a scratch folder.
    Platform::Os::StoragePaths::SetBundleDirectory(DAVIVOV_BUNDLE_DIR);
    for (int language = 0; language < Qorv::Localization::kLanguageCount; ++language) {
        const std::string code = Qorv::Localization::GetLanguageCode(language);
        std::vector<StringPack::SourceString> strings;
        std::string error;
        ASSERT_TRUE(StringPack::ParseSource(
            ReadSource(kSourceRoot / "strings" / (code + ".txt")), strings, error))
            << code << ": " << error;
        ASSERT_FALSE(strings.empty()) << code;

        LocalizationTest::FixedLanguage device(code.c_str());
        LocalizationManager manager(&device, &IOTest::Allocator(), "Vantry/strings/", nullptr);
        // The manager must derive exactly the table's code from the device, because the pack it
        // loads is chosen by that code.
        ASSERT_STREQ(manager.GetLanguageCode(), code.c_str());
        ASSERT_EQ(manager.LoadStrings(), 0) << code;
        for (const StringPack::SourceString& s : strings) {
            std::u16string expected = s.text;
            // Applies the same swap the manager makes: '$' and the pound sign 0xA3 both become
            // kCurrencyGlyph.
            for (char16_t& unit : expected) {
                unit = unit == u'$' || unit == 0xA3 ? LocalizationManager::kCurrencyGlyph : unit;
            }
            EXPECT_EQ(Text(manager.GetString(s.id)), expected) << code << " id " << s.id;
        }
    }
    Platform::Os::StoragePaths::SetBundleDirectory(nullptr);
}

TEST(BundleStringPacksTest, FormatCheckTellsSpecificationsApart)
{
    struct Case {
        const char16_t* english;
        const char16_t* other;
        bool same;
    };
    // Printf specifications must keep their kinds and order. Numbered ones may move but must not
    // be dropped or repeated. A bare '%' never matches a text without one, while "%%" takes no
    // argument.
    const Case cases[] = {
        {u"%s rolls %d.", u"%s würfelt %d.", true},
        {u"%s builds %d houses on %s.", u"%sは家を%d軒、%sに建てました。", true},
        {u"%s builds %d houses on %s.", u"%sは%sに家を%d軒建てました。", false},
        {u"%1 builds %2 houses on %3.", u"%1 님이 %3에 집 %2채를 지었습니다.", true},
        {u"%1 pays %2 %3.", u"%1 zahlt %2.", false},
        {u"%1 pays %2.", u"%1 zahlt %2 %2.", false},
        {u"%s lands on %s.", u"%s atterrit.", false},
        {u"%d players", u"%s joueurs", false},
        {u"$%sK", u"%sK", true},
        {u"Yes", u"100 %", false},
        {u"100%%", u"100 %%", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatOf(c.english) == FormatOf(c.other), c.same)
            << Utf8(c.english) << " / " << Utf8(c.other);
    }
}

// Every folder of string sources in the bundle has the twelve languages, each
// with the ids of its American English source, no empty text, and the same
// format specifications (in order for %s and %d, in any order for %1..%9).
TEST(BundleStringPacksTest, EveryLanguageMatchesTheEnglishSource)
{
    ASSERT_TRUE(std::filesystem::exists(kSourceRoot / "strings" / "en.txt")) << kSourceRoot;
    // Every en.txt anywhere under the root marks a folder of sources, and each folder is checked
    // on its own.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceRoot)) {
        if (entry.path().filename() != "en.txt") {
            continue;
        }
        const std::filesystem::path folder = entry.path().parent_path();
        const std::map<uint32_t, std::u16string> english = ReadStrings(entry.path());
        ASSERT_FALSE(english.empty()) << entry.path();
        for (int language = 0; language < Qorv::Localization::kLanguageCount; ++language) {
            const std::string code = Qorv::Localization::GetLanguageCode(language);
            const std::filesystem::path path = folder / (code + ".txt");
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            const std::map<uint32_t, std::u16string> texts = ReadStrings(path);
            for (const auto& [id, text] : english) {
                const auto found = texts.find(id);
                // A missing id is reported and the remaining ids are still checked, so one run
                // lists every gap.
                if (found == texts.end()) {
                    ADD_FAILURE() << path << " lacks id " << std::hex << id;
                    continue;
                }
                // A text made only of spaces, tabs and newlines counts as empty.
                EXPECT_NE(found->second.find_first_not_of(u" \t\n"), std::u16string::npos)
                    << path << " id " << std::hex << id << " is empty";
                EXPECT_TRUE(FormatOf(found->second) == FormatOf(text))
                    << path << " id " << std::hex << id << ": \"" << Utf8(found->second)
                    << "\" does not take the arguments of \"" << Utf8(text) << "\"";
            }
            // The reverse check finds ids in a translation that the English source does not have.
            for (const auto& [id, text] : texts) {
                EXPECT_TRUE(english.count(id) != 0)
                    << path << " has an id English lacks: " << std::hex << id;
            }
        }
    }
}

} // namespace
