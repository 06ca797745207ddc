/*
 * Tests ContentManager against small bundles written by ContentFixture. It loads token and rule
 * packs by kind and set name and checks the version and definition offset they report, plus the
 * particle listings and wanted effect ids they register. It also checks that damaged packs and
 * listings are refused before anything is registered. Further cases cover the currency symbol from
 * a board-elements definition, locale codes from the engine language and the token name array.
 * With a small particle system installed through sGetParticleSystem, they check which effects are
 * loaded into effect slots, and in what order.
 */
#include "ContentFixture.h"

#include "EffectCompiler.h"
#include "engine/txparticle/TXParticleSystem.h"
#include "engine/txutility/TXUtil.h"

#include <gmock/gmock.h>

#include <memory>

namespace ContentTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ResourceManager = Qorv::VantryDavivov::ResourceManager;

// Outputs start at non-zero values, so a test that expects 0 can see that loadContent actually
// wrote it.
struct Loaded {
    std::unique_ptr<uint8_t[]> bytes;
    uint16_t version = 0xBEEF;
    uint32_t offset = 0xBEEF;
    int32_t size = -1;
};

// Takes ownership of the returned buffer so it is freed with Loaded; size is passed in so failures
// can be checked for 0.
Loaded Load(ContentManager& content, int kind, const char* name)
{
    Loaded out;
    out.bytes.reset(content.loadContent(kind, name, out.version, out.offset, &out.size));
    return out;
}

class ContentManagerTest : public ContentFixture { };

TEST_F(ContentManagerTest, ATokenPackGivesItsVersionAndWhereTheDefinitionStarts)
{
    AddTokenSet("Tokens", "Lantern", TokenPack(3, {7, 9}), Listing({{7, "sparks"}}));
    Refreshed();

    const Loaded pack = Load(*mContent, ContentManager::kDlcTokens, "Lantern");
    ASSERT_NE(pack.bytes, nullptr);
    EXPECT_EQ(pack.version, 3);
    // TokenPack(3, {7, 9}) is 2 version bytes, 2 count bytes and 2 ids of 4 bytes each, which is
    // 12, followed by "def", for a size of 15.
    EXPECT_EQ(pack.offset, 12u);
    EXPECT_EQ(pack.size, 15);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.bytes.get() + pack.offset), 3), "def");
    // The pack's effect ids become active in pack order.
    EXPECT_THAT(ActiveIds(), ElementsAre(7, 9));
    ASSERT_EQ(mContent->getParticleListings().size(), 1u);
    const Particle_Listing& listing = *mContent->getParticleListings().front();
    // The listing's folder is the set's TokenParticlesDir, and each entry points back at the
    // listing that holds it.
    EXPECT_EQ(listing.folder, "fx");
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].name, "sparks");
    EXPECT_EQ(listing.entries[0].listing, &listing);
}

TEST_F(ContentManagerTest, TwoTokenPacksThatBothWantAnEffectLeaveItActiveOnce)
{
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {7, 3}));
    AddTokenSet("Tokens", "Anchor", TokenPack(1, {7}));
    // The same set name is used under another category; the kind passed to loadContent picks which
    // one is read.
    AddTokenSet("RushTokensLevel2", "Anchor", TokenPack(1, {3, 11}));
    Refreshed();

    const std::pair<int, const char*> kPacks[] = {{ContentManager::kDlcTokens, "Lantern"},
        {ContentManager::kDlcTokens, "Anchor"}, {ContentManager::kDlcRushTokensLevel2, "Anchor"}};
    for (const auto& [kind, name] : kPacks)
        EXPECT_NE(Load(*mContent, kind, name).bytes, nullptr) << name;
    // Lantern wants 7 and 3, Anchor wants 7 again, and the level-2 Anchor wants 3 and 11. Repeats
    // are not added again, giving 7, 3, 11 in first-seen order.
    EXPECT_THAT(ActiveIds(), ElementsAre(7, 3, 11));
    // Listings are not merged: each loaded pack adds its own, so there are three.
    EXPECT_EQ(mContent->getParticleListings().size(), 3u);

    // Resetting the effect list empties the wanted ids without touching listings.
    mContent->initParticleEffectList();
    EXPECT_THAT(ActiveIds(), IsEmpty());
}

TEST_F(ContentManagerTest, InASpeedDieGameTokenPacksComeFromTheSpeedBoardsSets)
{
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {1}));
    AddTokenSet("RushTokens", "Lantern", TokenPack(2, {2}));
    Refreshed();

    sGameType = ResourceManager::kSpeedDieGameType;
    // kDlcTokens is resolved through the catalogue, so the game-type hook picks the RushTokens
    // Lantern, whose pack is version 2.
    EXPECT_EQ(Load(*mContent, ContentManager::kDlcTokens, "Lantern").version, 2);
    sGameType = 0;
    EXPECT_EQ(Load(*mContent, ContentManager::kDlcTokens, "Lantern").version, 1);
}

struct DamagedPack {
    const char* what;
    Bytes pack;
};

class DamagedTokenPackTest : public ContentFixture,
                             public ::testing::WithParamInterface<DamagedPack> { };

TEST_P(DamagedTokenPackTest, IsRefusedBeforeAnythingIsLoadedFromIt)
{
    AddTokenSet("Tokens", "Lantern", GetParam().pack, Listing({{7, "sparks"}}));
    Refreshed();

    const Loaded pack = Load(*mContent, ContentManager::kDlcTokens, "Lantern");
    EXPECT_EQ(pack.bytes, nullptr) << GetParam().what;
    EXPECT_EQ(pack.size, 0);
    // The set's listing is valid, yet neither it nor any effect id is registered, because the pack
    // head is checked first.
    EXPECT_THAT(ActiveIds(), IsEmpty());
    EXPECT_THAT(mContent->getParticleListings(), IsEmpty());
}

// Each pack ends inside its own head. "count cut" has only 1 of the count's 2 bytes, and "ids cut"
// has 11 of the 12 bytes that two ids need. A count of 0xFFFF asks for far more ids than the 8
// trailing bytes hold.
INSTANTIATE_TEST_SUITE_P(Packs, DamagedTokenPackTest,
    ::testing::Values(DamagedPack {"empty", ""}, DamagedPack {"version only", Bytes("\x01\x00", 2)},
        DamagedPack {"count cut", Bytes("\x01\x00\x02", 3)},
        DamagedPack {"ids cut", TokenPack(1, {7, 8}, "").substr(0, 11)},
        DamagedPack {"count far beyond the file", Bytes("\x01\x00\xff\xff", 4) + "abcdefgh"}));

TEST_F(ContentManagerTest, MissingSetsAndPacksGiveNothing)
{
    // Lantern exists but has no pack.bin.
    AddSet("Tokens", "Lantern", R"("TokenParticlesDir": "fx")", {});
    Refreshed();

    // Anchor and the RushTokens Lantern have no set, Devavor has no BoardElements set, and
    // kDlcNothing and 99 are kinds that load nothing.
    const std::pair<int, const char*> kMissing[]
        = {{ContentManager::kDlcTokens, "Lantern"}, {ContentManager::kDlcTokens, "Anchor"},
            {ContentManager::kDlcRushTokens, "Lantern"}, {ContentManager::kDlcRulePack, "Devavor"},
            {ContentManager::kDlcNothing, "Lantern"}, {99, "Lantern"}};
    for (const auto& [kind, name] : kMissing) {
        const Loaded pack = Load(*mContent, kind, name);
        EXPECT_EQ(pack.bytes, nullptr) << kind << " " << name;
        EXPECT_EQ(pack.size, 0);
    }
    const Loaded environment = Load(*mContent, ContentManager::kDlcEnvironment, "HarbourOffice");
    EXPECT_EQ(environment.bytes, nullptr);
    // A failed environment load still sets offset to 0, replacing the starting value.
    EXPECT_EQ(environment.offset, 0u);
}

class RulePackTest : public ContentFixture {
protected:
    // Writes a BoardElements set with a generic listing holding 40 "glow" and a board listing
    // holding 41 "dust".
    void AddBoardElements(const std::string& name, const Bytes& pack)
    {
        AddSet("BoardElements", name,
            R"("GenericParticlesDir": "fx/generic", "ParticlesDir": "fx/board")",
            {{"pack.bin", pack}, {"fx/generic/particle_listing.bin", Listing({{40, "glow"}})},
                {"fx/board/particle_listing.bin", Listing({{41, "dust"}})}});
    }
};

TEST_F(RulePackTest, ARulePackBringsItsTwoListingsAndGivesItsVersion)
{
    // Bytes 05 00 give version 5, and "rules" follows at offset 2, for a size of 7.
    AddBoardElements("Devavor", Bytes("\x05\x00rules", 7));
    Refreshed();

    const Loaded pack = Load(*mContent, ContentManager::kDlcRulePack, "Devavor");
    ASSERT_NE(pack.bytes, nullptr);
    EXPECT_EQ(pack.version, 5);
    EXPECT_EQ(pack.offset, 2u);
    EXPECT_EQ(pack.size, 7);
    ASSERT_NE(mContent->getRulePackListing(), nullptr);
    // The generic listing is the rule pack listing and comes first; the board listing follows it.
    EXPECT_EQ(mContent->getRulePackListing()->folder, "fx/generic");
    ASSERT_EQ(mContent->getParticleListings().size(), 2u);
    EXPECT_EQ(mContent->getParticleListings().back()->entries.at(0).name, "dust");
}

TEST_F(RulePackTest, AnotherRulePackReplacesTheListingsAndTheWantedEffects)
{
    AddBoardElements("Devavor", Bytes("\x05\x00", 2));
    AddBoardElements("Harbour", Bytes("\x06\x00", 2));
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {7}));
    Refreshed();

    Load(*mContent, ContentManager::kDlcRulePack, "Devavor");
    Load(*mContent, ContentManager::kDlcTokens, "Lantern");
    ASSERT_EQ(mContent->getParticleListings().size(), 3u);
    const Loaded pack = Load(*mContent, ContentManager::kDlcRulePack, "Harbour");
    EXPECT_EQ(pack.version, 6);
    // The second rule pack drops all three listings, the token's included, and adds its own two,
    // with the generic one first again.
    EXPECT_EQ(mContent->getParticleListings().size(), 2u);
    EXPECT_EQ(mContent->getRulePackListing(), mContent->getParticleListings().front().get());
    // The wanted ids from the earlier token pack are cleared as well.
    EXPECT_THAT(ActiveIds(), IsEmpty());
}

TEST_F(RulePackTest, ARulePackTooShortForItsVersionIsRefused)
{
    // A single byte cannot hold the two-byte version, so nothing is registered and offset stays 0.
    AddBoardElements("Devavor", Bytes("\x05", 1));
    Refreshed();

    const Loaded pack = Load(*mContent, ContentManager::kDlcRulePack, "Devavor");
    EXPECT_EQ(pack.bytes, nullptr);
    EXPECT_EQ(pack.offset, 0u);
    EXPECT_EQ(mContent->getRulePackListing(), nullptr);
    EXPECT_THAT(mContent->getParticleListings(), IsEmpty());
}

struct ListingCase {
    const char* what;
    Bytes file;
    int entries; // -1: refused
};

class ParticleListingTest : public ContentFixture,
                            public ::testing::WithParamInterface<ListingCase> { };

TEST_P(ParticleListingTest, ReadsEveryEntryOrRefusesTheFile)
{
    WriteBundle("fx/particle_listing.bin", GetParam().file);
    // The listing is placed at fx/ and found through a custom search location rather than through
    // the catalogue.
    tarnex::TXFileManager::getInstance()->addSearchLocation(
        tarnex::TXFileManager::kLocationCustom, (mBundle.Path() / "ResourceFolder").c_str());

    const Particle_Listing* listing = mContent->addParticlesToList("fx");
    if (GetParam().entries < 0) {
        EXPECT_EQ(listing, nullptr) << GetParam().what;
        EXPECT_THAT(mContent->getParticleListings(), IsEmpty());
        return;
    }
    ASSERT_NE(listing, nullptr) << GetParam().what;
    // The stored count must agree with the number of entries actually read.
    EXPECT_EQ(listing->count, GetParam().entries);
    EXPECT_EQ(listing->entries.size(), size_t(GetParam().entries));
}

// A listing is a 2-byte version, a 2-byte count, then per entry a 4-byte id, a 2-byte name length
// and the name. "entry cut" keeps 9 bytes, the 4-byte head plus the id and half the length. "name
// cut" keeps 13, 3 bytes into "sparks". A count of 3 over two entries is refused, while bytes
// after the last entry are ignored.
INSTANTIATE_TEST_SUITE_P(Listings, ParticleListingTest,
    ::testing::Values(ListingCase {"no effects", Listing({}), 0},
        ListingCase {"two effects", Listing({{7, "sparks"}, {8, ""}}), 2},
        ListingCase {"bytes after the entries", Listing({{7, "sparks"}}) + "xyz", 1},
        ListingCase {"empty file", "", -1}, ListingCase {"head cut", Bytes("\x01\x00\x01", 3), -1},
        ListingCase {"entry cut", Listing({{7, "sparks"}}).substr(0, 9), -1},
        ListingCase {"name cut", Listing({{7, "sparks"}}).substr(0, 13), -1},
        ListingCase {
            "negative name length", Bytes("\x01\x00\x01\x00\x07\x00\x00\x00\xff\xff", 10), -1},
        ListingCase {
            "count beyond the entries", Listing({{7, "a"}, {8, "b"}}).replace(2, 1, "\x03"), -1}));

TEST_F(ContentManagerTest, AMissingListingAddsNothing)
{
    EXPECT_EQ(mContent->addParticlesToList("nowhere"), nullptr);
    // A 600-character folder name is simply not found either, and adds nothing.
    EXPECT_EQ(mContent->addParticlesToList(std::string(600, 'x').c_str()), nullptr);
    EXPECT_THAT(mContent->getParticleListings(), IsEmpty());
}

struct CurrencyCase {
    const char* symbol; // null: no such set
    uint16_t expected;
};

class CurrencyTest : public ContentFixture, public ::testing::WithParamInterface<CurrencyCase> { };

TEST_P(CurrencyTest, TheRulePacksSymbolIsItsFirstCharacter)
{
    if (GetParam().symbol != nullptr)
        AddSet("BoardElements", "Devavor",
            std::string(R"("CurrencySymbol": ")") + GetParam().symbol + "\"", {});
    Refreshed();

    EXPECT_EQ(mContent->getCurrencyCharForRulePack("Devavor"), GetParam().expected)
        << (GetParam().symbol ? GetParam().symbol : "no set");
}

INSTANTIATE_TEST_SUITE_P(Symbols, CurrencyTest,
    ::testing::Values(CurrencyCase {nullptr, u'$'}, CurrencyCase {"$", u'$'},
        CurrencyCase {"#", u'#'}, CurrencyCase {"", 0}, CurrencyCase {"\u00a4", 0x00a4},
        CurrencyCase {"\u20ac and more", 0x20ac}, CurrencyCase {"\\u00e9", 0x00e9}));

TEST_F(ContentManagerTest, TheCurrencyCharacterStartsAsDollarAndKeepsWhatIsSet)
{
    // Before any set call the character is '$'.
    EXPECT_EQ(mContent->getCurrencyCharacter(), u'$');
    mContent->setCurrencyCharacter(0x00a4);
    EXPECT_EQ(mContent->getCurrencyCharacter(), 0x00a4);
}

TEST_F(ContentManagerTest, LocaleCodesFollowTheEnginesLanguage)
{
    // Each single language flag maps to one code; 3, which has two flags set, and 0 both fall back
    // to enUS.
    const std::pair<int, const char*> kCodes[] = {{1, "enUS"}, {2, "enUK"}, {4, "frFR"},
        {8, "deDE"}, {16, "esES"}, {32, "itIT"}, {64, "jaJP"}, {128, "koKR"}, {256, "ptBR"},
        {512, "zhCN"}, {1024, "nlNL"}, {2048, "ruRU"}, {4096, "esCO"}, {3, "enUS"}, {0, "enUS"}};
    // The engine language is a global, so it is restored afterwards to keep later tests
    // unaffected.
    const int saved = tarnex::TXUtil::m_eLang;
    for (const auto& [language, code] : kCodes) {
        tarnex::TXUtil::m_eLang = language;
        EXPECT_STREQ(mContent->getLocaleString(), code) << language;
    }
    tarnex::TXUtil::m_eLang = saved;
}

TEST_F(ContentManagerTest, TheTokenArrayFollowsTheCatalogueAndInitializeClearsTheLists)
{
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {7}));
    AddTokenSet("Tokens", "Anchor", TokenPack(1, {}));
    AddTokenSet("RushTokens", "Gull", TokenPack(1, {}));
    // The order file puts Lantern ahead of Anchor, which scan order alone would not do.
    WriteBundle("Tokens/AssetSetOrder.json", R"({"Lantern": 0})");
    Refreshed();
    Load(*mContent, ContentManager::kDlcTokens, "Lantern");

    // initialize empties both the wanted effect ids and the listings that the Lantern load
    // registered.
    mContent->initialize();
    EXPECT_THAT(ActiveIds(), IsEmpty());
    EXPECT_THAT(mContent->getParticleListings(), IsEmpty());
    unsigned count = 0;
    const std::string* names = nullptr;
    mContent->getTokensAsArray(count, names);
    // Only Tokens sets are listed; Gull, under RushTokens, is not.
    ASSERT_EQ(count, 2u);
    EXPECT_THAT(std::vector<std::string>(names, names + count), ElementsAre("Lantern", "Anchor"));

    sGameType = ResourceManager::kSpeedDieGameType;
    // After the game type changes, recomputeTokenArray rebuilds the array from the redirected
    // category, which holds only Gull.
    mContent->recomputeTokenArray();
    mContent->getTokensAsArray(count, names);
    EXPECT_THAT(std::vector<std::string>(names, names + count), ElementsAre("Gull"));
    // clearContent empties the token array, and the token content count drops to 0.
    mContent->clearContent();
    mContent->getTokensAsArray(count, names);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(mContent->getNumberOfContentForType(ContentManager::kDlcTokens), 0u);
}

} // namespace
} // namespace ContentTest

namespace ContentTest {
namespace {

// A small effect compiled by the effect builder.
Bytes Effect(int life)
{
    // A one-emitter effect source is compiled to bytes; a compile failure is reported against the
    // calling test with the compiler's message.
    Json::Value source;
    source["emitters"][0]["period"] = 1;
    source["emitters"][0]["life"] = life;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ParticleTool::CompileEffect(source, bytes, error)) << error;
    return Bytes(bytes.begin(), bytes.end());
}

class ParticleEffectsTest : public ContentFixture {
protected:
    ParticleEffectsTest()
    {
        // kStartById makes startEffect look effects up by id, which SlotOf relies on.
        sSystem = std::make_unique<tarnex::TXParticleSystem>(nullptr, nullptr, 16);
        sSystem->initEffectTable(8);
        sSystem->flags |= tarnex::TXParticleSystem::kStartById;
        // The hook is a captureless lambda, hence the static sSystem; the destructor unhooks it
        // before freeing the system.
        ContentManager::sGetParticleSystem = [] { return sSystem.get(); };
    }
    ~ParticleEffectsTest() override
    {
        ContentManager::sGetParticleSystem = nullptr;
        sSystem.reset();
    }

    // The slot that effect `id` was loaded into, -1 when it was not.
    static int SlotOf(uint32_t id)
    {
        // Starts the effect at the origin with an identity transform; the running record's
        // effectIndex is the slot the id was loaded into.
        tarnex::TXRunningParticleEffect* running
            = sSystem->startEffect({0, 0, 0}, tarnex::TXMatrix44::identity(), id, nullptr);
        return running ? running->effectIndex : -1;
    }

    static inline std::unique_ptr<tarnex::TXParticleSystem> sSystem;
};

// Wanted effects in the order the token packs asked for them, then the rule
// pack's generic ones; an effect without a listing entry, without a file or
// with a damaged file takes no slot.
TEST_F(ParticleEffectsTest, WantedEffectsThenTheRulePacksGenericOnesTakeTheSlots)
{
    // Generic listing: glow and flare have compiled files, lost has no file and broken holds bytes
    // that are not an effect.
    AddSet("BoardElements", "Devavor", R"("GenericParticlesDir": "generic")",
        {{"pack.bin", Bytes("\x05\x00", 2)},
            {"generic/particle_listing.bin",
                Listing({{40, "glow"}, {41, "lost"}, {42, "broken"}, {43, "flare"}})},
            {"generic/glow.dat", Effect(10)}, {"generic/broken.dat", "BROKEN"},
            {"generic/flare.dat", Effect(30)}});
    // The token pack wants 8, 9, 7 and 6. Smoke (8) and sparks (7) get files, 9 has no listing
    // entry, and "missing" (6) has no file.
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {8, 9, 7, 6}),
        Listing({{7, "sparks"}, {8, "smoke"}, {6, "missing"}}));
    WriteBundle("Tokens/Lantern/fx/sparks.dat", Effect(20));
    WriteBundle("Tokens/Lantern/fx/smoke.dat", Effect(40));
    Refreshed();
    ASSERT_NE(Load(*mContent, ContentManager::kDlcRulePack, "Devavor").bytes, nullptr);
    ASSERT_NE(Load(*mContent, ContentManager::kDlcTokens, "Lantern").bytes, nullptr);
    // The board looks in every loaded set's folder, as it does for its models.
    tarnex::TXFileManager::getInstance()->addSearchLocation(tarnex::TXFileManager::kLocationCustom,
        (mBundle.Path() / "ResourceFolder/BoardElements/Devavor").c_str());

    // Works from the wanted ids and listings gathered by the two loads above, and leaves the
    // wanted list empty afterwards.
    mContent->finalizeAndLoadParticleEffects();
    const std::pair<uint32_t, int> slots[]
        = {{8, 0}, {7, 1}, {40, 2}, {43, 3}, {9, -1}, {6, -1}, {41, -1}, {42, -1}};
    for (auto [id, slot] : slots)
        EXPECT_EQ(SlotOf(id), slot) << id;
    EXPECT_THAT(ActiveIds(), IsEmpty());
}

TEST_F(ParticleEffectsTest, WithoutAParticleSystemNothingIsLoaded)
{
    AddTokenSet("Tokens", "Lantern", TokenPack(1, {7}), Listing({{7, "sparks"}}));
    WriteBundle("Tokens/Lantern/fx/sparks.dat", Effect(20));
    Refreshed();
    Load(*mContent, ContentManager::kDlcTokens, "Lantern");
    // The hook is removed only after loading, so finalize finds no particle system, while SlotOf
    // still queries the fixture's system.
    ContentManager::sGetParticleSystem = nullptr;

    mContent->finalizeAndLoadParticleEffects();
    EXPECT_EQ(SlotOf(7), -1);
    EXPECT_THAT(ActiveIds(), IsEmpty());
}

} // namespace
} // namespace ContentTest
