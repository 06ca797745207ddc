// The OpenType table reader on DejaVu Sans, on tables built for each case
// and on damaged tables.
#include "text/OTF.h"
#include "files/io/FileStream.h"
#include "files/io/MemoryStream.h"
#include "text/GsubBuilder.h"
#include "text/TextLibrary.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Qorv::Text;
using Qorv::IO::MemoryStream;
using namespace TextTest;

// Loads font bytes into a fresh reader (the stream is the reader's).
class Loaded {
public:
    // Members initialise in declaration order, so m_bytes holds the moved-in font before m_otf is
    // built. The stream wraps m_bytes.data() directly, so the vector must stay alive and unresized
    // for as long as the reader may read from it.
    explicit Loaded(
        std::vector<uint8_t> bytes, Qorv::Allocator::ICoreAllocator* allocator = nullptr)
        : m_bytes(std::move(bytes))
        , m_otf(allocator)
    {
        // The test takes its own reference and drops it right after Load. From then on, the
        // stream's lifetime rests only on any reference the reader holds.
        auto* stream
            = new MemoryStream(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), true, false);
        stream->AddRef();
        // The result is stored rather than asserted, so each case can compare it with its own
        // expectation. Throughout these tests, 1 means loaded and 0 means refused.
        m_result = m_otf.Load(stream);
        stream->Release();
    }
    OTF& Otf() { return m_otf; }
    const OTFGsubGpos& Gsub() { return m_otf.GetGsub(); }
    int Result() const { return m_result; }

private:
    std::vector<uint8_t> m_bytes;
    OTF m_otf;
    int m_result = 0;
};

// Makes the built GSUB table the only table of a minimal sfnt, so the reader sees no other table
// that could affect the result.
std::vector<uint8_t> GsubFont(const Bytes& gsub)
{
    return BuildSfnt(0x00010000, {{"GSUB", gsub.Data()}});
}

// Turns a LangSys into a plain list of feature indices for comparison. A null LangSys maps to
// {99}, which no case uses as an index, so "none chosen" stays distinct from a chosen LangSys with
// an empty list.
std::vector<uint16_t> Features(const OTFLangSys* langSys)
{
    if (!langSys) {
        return {99};
    }
    return std::vector<uint16_t>(langSys->mFeatureIndices.begin(), langSys->mFeatureIndices.end());
}

// One type 1 lookup mapping glyph 1 to 2. Features that name lookup index 0 therefore always point
// at a real lookup.
std::vector<LookupSpec> OneLookup()
{
    return {{1, {Single2({1}, {2})}}};
}

TEST(OTF, DejaVuSansArabicAndHebrew)
{
    auto* stream = new Qorv::IO::FileStream(FontPath("DejaVuSans.ttf").c_str());
    stream->AddRef();
    ASSERT_TRUE(stream->Open(Qorv::IO::kAccessRead, Qorv::IO::kCreateDefault, 1, 0));
    OTF otf;
    // A real TrueType font must load fully. Everything after this reads tables the reader has
    // already parsed.
    ASSERT_EQ(otf.Load(stream), 1);
    stream->Release();
    // With a null language, the default LangSys is asked for. "URD " asks for that language system
    // of the arab script.
    EXPECT_TRUE(otf.IsScriptSupported("arab", nullptr));
    EXPECT_TRUE(otf.IsScriptSupported("arab", "URD "));
    EXPECT_FALSE(otf.IsScriptSupported("deva", nullptr));
    EXPECT_TRUE(otf.IsScriptSupported("latn", nullptr));
    // A non-zero GDEF glyph class definition format shows that GDEF was read alongside GSUB.
    EXPECT_NE(otf.GetGdef().mGlyphClassDef.mFormat, 0);

    // The initial form of beh comes from the "init" lookups: the glyph the
    // font maps to the presentation form U+FE91.
    Oracle oracle(FontPath("DejaVuSans.ttf"));
    // FreeType's cmap supplies the expected ids independently of the reader under test. U+0628 is
    // beh and U+FE91 is its initial presentation form.
    const uint16_t beh = uint16_t(FT_Get_Char_Index(oracle.Face(), 0x0628));
    const uint16_t behInitial = uint16_t(FT_Get_Char_Index(oracle.Face(), 0xFE91));
    ASSERT_NE(beh, 0);
    ASSERT_NE(behInitial, 0);
    // "zzzz" names no feature, so its lookup list must stay empty, while init and fina must each
    // resolve to lookups.
    std::vector<FeatureLookup> features {FeatureLookup(OTFTagStruct("init")),
        FeatureLookup(OTFTagStruct("fina")), FeatureLookup(OTFTagStruct("zzzz"))};
    // An empty language tag selects the script's default LangSys.
    otf.GetGsub().BuildFeatureLookup(OTFTagStruct("arab"), OTFTagStruct(), features);
    ASSERT_FALSE(features[0].mLookups.empty());
    EXPECT_FALSE(features[1].mLookups.empty());
    EXPECT_TRUE(features[2].mLookups.empty());
    bool found = false;
    // Only single substitutions (type 1) that cover beh are checked. Format 1 adds the delta to
    // the glyph id; format 2 indexes mSubstitutes by the coverage index. For example, a covered
    // glyph at coverage index 3 takes mSubstitutes[3].
    for (const OTFLookup* lookup : features[0].mLookups) {
        for (const OTFLookupSubTableGsub& subTable : lookup->mSubTables) {
            const int32_t index = subTable.mCoverage.GetCoverageIndex(beh);
            if (lookup->mType == 1 && index >= 0) {
                const uint16_t result = subTable.mFormat == 1
                    ? uint16_t(beh + subTable.mDeltaGlyphId)
                    : subTable.mSubstitutes[index];
                EXPECT_EQ(result, behInitial);
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);

    // With exact set to true, only the hebr script record itself counts, with no DFLT or
    // first-script fallback.
    const OTFLangSys* hebrew
        = otf.GetGsub().mScriptList.GetLangSys(OTFTagStruct("hebr"), OTFTagStruct(), true);
    ASSERT_NE(hebrew, nullptr);
    ASSERT_FALSE(hebrew->mFeatureIndices.empty());
    // One request is made per feature index that the Hebrew LangSys lists, using the tags from the
    // feature list. Every request therefore names an existing feature and must find at least one
    // lookup.
    std::vector<FeatureLookup> hebrewFeatures;
    for (uint16_t index : hebrew->mFeatureIndices) {
        hebrewFeatures.emplace_back(otf.GetGsub().mFeatureList.mFeatures[index].mTag);
    }
    otf.GetGsub().BuildFeatureLookup(OTFTagStruct("hebr"), OTFTagStruct(), hebrewFeatures);
    for (const FeatureLookup& feature : hebrewFeatures) {
        EXPECT_FALSE(feature.mLookups.empty());
    }
}

TEST(OTF, ScriptSearch)
{
    struct Case {
        const char* name;
        std::vector<ScriptSpec> scripts;
        const char* script;
        const char* language;
        bool exact;
        std::vector<uint16_t> features; // {99}: none chosen
    };
    const Case cases[] = {
        {"an exact tag wins over DFLT", {{"DFLT", {0}}, {"arab", {1}}}, "arab", nullptr, false,
            {1}},
        {"without the tag, DFLT", {{"latn", {0}}, {"DFLT", {1}}}, "cyrl", nullptr, false, {1}},
        {"the last DFLT", {{"DFLT", {0}}, {"latn", {1}}, {"DFLT", {2}}}, "cyrl", nullptr, false,
            {2}},
        {"without DFLT, the first script", {{"latn", {0}}, {"grek", {1}}}, "cyrl", nullptr, false,
            {0}},
        {"exact only: none", {{"DFLT", {0}}}, "cyrl", nullptr, true, {99}},
        {"no scripts: none", {}, "arab", nullptr, false, {99}},
        {"a language's own LangSys", {{"arab", {0}, {{"URD ", {2}}, {"FAR ", {1}}}}}, "arab",
            "FAR ", false, {1}},
        {"an unknown language: the default", {{"arab", {0}, {{"URD ", {2}}}}}, "arab", "KSH ",
            false, {0}},
        {"no default LangSys: empty", {{"arab", {}, {{"URD ", {2}}}, false}}, "arab", nullptr,
            false, {}},
    };
    // Every case gets three features, f0 to f2, each on lookup 0. The feature indices 0 to 2 in
    // the scripts are then valid, and the chosen LangSys is recognised by its feature indices
    // alone.
    for (const Case& c : cases) {
        Loaded font(
            GsubFont(Gsub(c.scripts, {{"f0", {0}}, {"f1", {0}}, {"f2", {0}}}, OneLookup())));
        ASSERT_EQ(font.Result(), 1) << c.name;
        // The feature count is checked first, so a failure points at the script search rather than
        // at parsing.
        ASSERT_EQ(font.Gsub().mFeatureList.mFeatures.size(), 3u) << c.name;
        const OTFLangSys* langSys = font.Gsub().mScriptList.GetLangSys(
            OTFTagStruct(c.script), OTFTagStruct(c.language), c.exact);
        // In "the last DFLT", cyrl is absent, so the search falls back to DFLT and the later
        // record, feature {2}, wins over the earlier {0}. With hasDefault false, a LangSys is
        // still returned, but with no features, giving {} rather than {99}.
        EXPECT_EQ(Features(langSys), c.features) << c.name;
    }
}

TEST(OTF, FeatureLookups)
{
    // Two "liga" features in one LangSys: the first listed one counts.
    Bytes gsub = Gsub({{"latn", {2, 1, 0}}}, {{"liga", {0}}, {"liga", {1}}, {"kern", {2, 0}}},
        {{1, {Single2({1}, {2})}}, {1, {Single2({3}, {4})}},
            {4, {Ligatures({5}, {{{9, 2, {6}}}})}}});
    // The latn LangSys lists features 2, 1, 0. The second "liga" (index 1, lookup 1) therefore
    // comes before the first (index 0), and lookups[1] is the one expected. The kern feature's
    // lookups keep their listed order: 2 then 0.
    Loaded font(GsubFont(gsub));
    ASSERT_EQ(font.Result(), 1);
    const auto& lookups = font.Gsub().mLookupList.mLookups;
    OTFLookup kept;
    std::vector<FeatureLookup> features {FeatureLookup(OTFTagStruct("liga")),
        FeatureLookup(OTFTagStruct("kern")), FeatureLookup(OTFTagStruct("smcp"))};
    // "smcp" is not in the LangSys. Its pre-filled pointer must survive, showing that requests
    // with no matching feature are left untouched.
    features[2].mLookups.push_back(&kept);
    font.Gsub().BuildFeatureLookup(OTFTagStruct("latn"), OTFTagStruct(), features);
    EXPECT_EQ(features[0].mLookups, (std::vector<const OTFLookup*> {&lookups[1]}));
    EXPECT_EQ(features[1].mLookups, (std::vector<const OTFLookup*> {&lookups[2], &lookups[0]}));
    EXPECT_EQ(features[2].mLookups, (std::vector<const OTFLookup*> {&kept}));
    // The same request again replaces what the first one found.
    font.Gsub().BuildFeatureLookup(OTFTagStruct("latn"), OTFTagStruct(), features);
    // A size of 1 rather than 2 shows the second call replaced the liga lookups instead of
    // appending to them.
    EXPECT_EQ(features[0].mLookups.size(), 1u);
}

TEST(OTF, SubTableShapes)
{
    struct Case {
        const char* name;
        LookupSpec lookup;
        std::function<void(const OTFLookupSubTableGsub&)> check;
    };
    const Case cases[] = {
        {"single substitution", {1, {Single2({4, 6}, {40, 60})}},
            [](const OTFLookupSubTableGsub& s) {
                // Coverage lists glyphs 4 and 6, so glyph 6 is at index 1 and takes substitute 60.
                // Glyph 5 is not covered and gives -1.
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(6), 1);
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(5), -1);
                EXPECT_EQ(s.mSubstitutes[1], 60);
            }},
        {"a ligature of one component has no component ids",
            {4, {Ligatures({5}, {{{9, 1, {}}, {10, 3, {6, 7}}}})}},
            [](const OTFLookupSubTableGsub& s) {
                // A component count of 1 means only the covered first glyph (5), so no component
                // ids are stored. A count of 3 stores the two remaining components, 6 and 7.
                const auto& ligatures = s.mLigatureSets[0].mLigatures;
                EXPECT_TRUE(ligatures[0].mComponents.empty());
                EXPECT_EQ(ligatures[1].mComponents.size(), 2u);
                EXPECT_EQ(ligatures[1].mComponents[1], 7);
                EXPECT_EQ(ligatures[1].mLigatureGlyph, 10);
            }},
        {"a chained rule of one input has no input classes",
            {6, {ChainContext2({3}, {{{1}, 1, {}, {1, 1}, {0, 0}}, {{}, 2, {1}, {}, {1, 0}}})}},
            [](const OTFLookupSubTableGsub& s) {
                // The first rule has backtrack {1}, input count 1 and two lookahead classes. The
                // second rule has input count 2 with one input class, and its record applies
                // lookup 0 at sequence index 1.
                const auto& rules = s.mChainClassSets[0].mRules;
                EXPECT_TRUE(rules[0].mInputClasses.empty());
                EXPECT_EQ(rules[0].mBacktrackClasses.size(), 1u);
                EXPECT_EQ(rules[0].mLookaheadClasses.size(), 2u);
                EXPECT_EQ(rules[1].mInputClasses.size(), 1u);
                EXPECT_EQ(rules[1].mSubstitutions[0].mSequenceIndex, 1);
                // The test expects the class definition built by ChainContext2 to put glyph 1 in
                // class 1.
                EXPECT_EQ(s.mClassDef.GetClass(1), 1);
            }},
        {"a coverage of format 3 covers nothing",
            {1, {Single2WithCoverage(Bytes().U16(3).U16(1).U16(4), {})}},
            [](const OTFLookupSubTableGsub& s) {
                // The format value 3 is kept as read, but lookups through it find nothing, not
                // even glyph 4.
                EXPECT_EQ(s.mCoverage.mFormat, 3);
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(4), -1);
            }},
        {"a coverage of ranges",
            {1, {Single2WithCoverage(Coverage2({{10, 12, 0}, {20, 20, 3}}), {1, 2, 3, 4})}},
            [](const OTFLookupSubTableGsub& s) {
                // A range's index is its start index plus the glyph's offset from the range start.
                // Glyph 11 gives 0 + (11 - 10) = 1, and glyph 20 gives 3 + 0 = 3. Glyph 13 lies
                // between the ranges and gives -1.
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(11), 1);
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(20), 3);
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(13), -1);
            }},
        {"a class definition of format 3 defines no classes",
            {5, {Context2({2}, {{2, {1}, {1, 0}}}, Bytes().U16(3).U16(1).U16(1))}},
            [](const OTFLookupSubTableGsub& s) {
                // The unknown class definition format gives glyph 1 class 0. The rule's own class
                // array still keeps its value 1.
                EXPECT_EQ(s.mClassDef.mFormat, 3);
                EXPECT_EQ(s.mClassDef.GetClass(1), 0);
                EXPECT_EQ(s.mClassSets[0].mRules[0].mClasses[0], 1);
            }},
        {"extension lookups yield no substitutions", {7, {Extension(1, Single2({1}, {2}))}},
            [](const OTFLookupSubTableGsub& s) {
                // A type 7 lookup is expected to leave an empty sub-table: no coverage glyphs or
                // ranges and no substitutes.
                EXPECT_TRUE(s.mCoverage.mGlyphs.empty() && s.mCoverage.mRanges.empty());
                EXPECT_TRUE(s.mSubstitutes.empty());
                EXPECT_EQ(s.mCoverage.GetCoverageIndex(1), -1);
            }},
    };
    for (const Case& c : cases) {
        Loaded font(GsubFont(Gsub({{"latn", {0}}}, {{"test", {0}}}, {c.lookup})));
        ASSERT_EQ(font.Result(), 1) << c.name;
        const auto& lookups = font.Gsub().mLookupList.mLookups;
        ASSERT_EQ(lookups.size(), 1u) << c.name;
        ASSERT_EQ(lookups[0].mSubTables.size(), 1u) << c.name;
        std::vector<FeatureLookup> features {FeatureLookup(OTFTagStruct("test"))};
        font.Gsub().BuildFeatureLookup(OTFTagStruct("latn"), OTFTagStruct(), features);
        // The feature must still resolve to its lookup, even when that lookup's sub-table yields
        // nothing.
        EXPECT_EQ(features[0].mLookups.size(), 1u) << c.name;
        // The check lambdas cannot stream c.name themselves, so SCOPED_TRACE labels any failure
        // inside them.
        SCOPED_TRACE(c.name);
        c.check(lookups[0].mSubTables[0]);
    }
}

TEST(OTF, FontsWithoutUsableTables)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int load;
        bool latin; // IsScriptSupported("latn")
        bool arabic; // IsScriptSupported("arab")
    };
    const Case cases[] = {
        {"a valid table", ReadFile(FixturePath("valid-gsub.ttf")), 1, true, true},
        {"CFF outlines", ReadFile(FixturePath("otto-header.otf")), 0, true, false},
        {"a directory cut short", ReadFile(FixturePath("truncated-directory.ttf")), 0, true, false},
        {"a header cut short", {0, 1, 0, 0, 0}, 0, true, false},
        {"no substitution table", BuildSfnt(0x00010000, {{"head", std::vector<uint8_t>(54)}}), 1,
            true, false},
        {"a table past the end of the file", ReadFile(FixturePath("gsub-past-end.ttf")), 1, true,
            false},
        {"a feature index past the features", ReadFile(FixturePath("gsub-feature-index.ttf")), 1,
            true, false},
        {"a lookup index past the lookups", ReadFile(FixturePath("gsub-lookup-index.ttf")), 1, true,
            false},
        {"a coverage index past the substitutes", ReadFile(FixturePath("gsub-coverage-index.ttf")),
            1, true, false},
    };
    for (const Case& c : cases) {
        Loaded font(c.bytes);
        EXPECT_EQ(font.Result(), c.load) << c.name;
        // Per the expectations, "latn" is reported supported after every Load attempt, even
        // refused ones and fonts without GSUB. "arab" needs a usable GSUB.
        EXPECT_EQ(font.Otf().IsScriptSupported("latn", nullptr), c.latin) << c.name;
        EXPECT_EQ(font.Otf().IsScriptSupported("arab", nullptr), c.arabic) << c.name;
        EXPECT_EQ(font.Otf().IsScriptSupported("deva", nullptr), false) << c.name;
        // Loading a null stream fails, whatever the earlier load returned.
        EXPECT_EQ(font.Otf().Load(nullptr), 0) << c.name;
    }
    OTF unloaded;
    // A reader that was never loaded reports latn unsupported, unlike every font in the cases
    // above.
    EXPECT_FALSE(unloaded.IsScriptSupported("latn", nullptr));
}

// Tables that contradict themselves are kept as absent.
TEST(OTF, ContradictoryTablesCountAsAbsent)
{
    // Every case puts its one lookup under arab/init. An accepted table would make arab supported,
    // so expecting false shows the whole GSUB was dropped.
    auto withLookup = [](LookupSpec lookup) {
        return Gsub({{"arab", {0}}}, {{"init", {0}}}, {lookup});
    };
    Bytes outOfRange = withLookup({1, {Single2({1}, {2})}});
    // The GSUB header has a 4-byte version, then the script list offset, then the feature list
    // offset at byte 6.
    outOfRange.Patch16(6, 0xFFF0); // the feature list beyond the table
    // The range {5, 4, 0} ends at glyph 4, before it starts at glyph 5.
    Bytes overlapping = withLookup({1, {Single2WithCoverage(Coverage2({{5, 4, 0}}), {1})}});
    const std::pair<const char*, Bytes> cases[] = {
        {"a list offset beyond the table", outOfRange},
        {"a range that ends before it starts", overlapping},
        {"a ligature of no components", withLookup({4, {Ligatures({5}, {{{9, 0, {}}}})}})},
        {"a context rule of no glyphs",
            withLookup({5, {Context2({2}, {{0, {}, {}}}, ClassDef1(1, {1}))}})},
        {"a chained rule of no input",
            withLookup({6, {ChainContext2({3}, {{{}, 0, {}, {}, {}}})}})},
        {"a nested lookup past the lookups",
            withLookup({6, {ChainContext2({3}, {{{}, 1, {}, {}, {0, 4}}})}})},
        {"a nested lookup past the rule's input",
            withLookup({6, {ChainContext2({3}, {{{}, 2, {1}, {}, {2, 0}}})}})},
        {"a ligature set missing for a covered glyph",
            withLookup({4, {Ligatures({5, 6}, {{{9, 1, {}}}})}})},
    };
    for (const auto& [name, gsub] : cases) {
        Loaded font(GsubFont(gsub));
        // The font itself still loads. Only its substitution data counts as absent.
        EXPECT_EQ(font.Result(), 1) << name;
        EXPECT_FALSE(font.Otf().IsScriptSupported("arab", nullptr)) << name;
        EXPECT_TRUE(font.Gsub().mLookupList.mLookups.empty()) << name;
    }
}

// Offsets shared many times over would multiply the table in memory: the
// reader gives up such a table within its arena budget.
TEST(OTF, SharedOffsetsStayWithinTheArenaBudget)
{
    CountingAllocator allocator;
    const uint32_t kScripts = 1000, kLangSys = 1000, kFeatureIndices = 1000;
    Bytes gsub;
    // The script list sits at offset 10, right after the 10-byte header. The feature and lookup
    // list offsets are 0.
    gsub.U32(0x00010000).U16(10).U16(0).U16(0);
    // After the 2-byte count come 1000 six-byte records, all pointing at the single script table
    // that follows them.
    const uint32_t scriptTable = 2 + 6 * kScripts;
    gsub.U16(kScripts);
    for (uint32_t i = 0; i < kScripts; ++i) {
        gsub.Tag("latn").U16(scriptTable);
    }
    // The script table has no default LangSys (offset 0). Its 1000 records all point at one
    // LangSys placed after the 4-byte header and the records.
    gsub.U16(0).U16(kLangSys); // the one script table
    const uint32_t langSys = 4 + 6 * kLangSys;
    for (uint32_t i = 0; i < kLangSys; ++i) {
        gsub.Tag("ENG ").U16(langSys);
    }
    // This LangSys has no required feature (0xFFFF) and 1000 feature indices. Copied out per
    // record, that would be 1000 × 1000 × 1000 indices, so the reader is expected to drop the
    // script list instead.
    gsub.U16(0).U16(0xFFFF).U16(kFeatureIndices);
    for (uint32_t i = 0; i < kFeatureIndices; ++i) {
        gsub.U16(0);
    }
    {
        Loaded font(GsubFont(gsub), &allocator);
        EXPECT_EQ(font.Result(), 1);
        EXPECT_TRUE(font.Gsub().mScriptList.mScripts.empty());
    }
    // Once the Loaded scope ends, every allocation the reader made has been returned.
    EXPECT_EQ(allocator.Live(), 0u);
}

TEST(OTF, ArraysLiveInTheArenaUntilShutdown)
{
    CountingAllocator allocator;
    Loaded font(ReadFile(FixturePath("valid-gsub.ttf")), &allocator);
    ASSERT_EQ(font.Result(), 1);
    // Parsed arrays stay in "QorvText/Stack" allocations, while the raw table bytes under
    // "QorvText/OTF" are already freed.
    EXPECT_GE(allocator.LiveNamed("QorvText/Stack"), 1u);
    EXPECT_EQ(allocator.LiveNamed("QorvText/OTF"), 0u); // the table's bytes went after reading
    // Shutdown frees every allocation and empties the parsed lists, though the reader object still
    // exists.
    font.Otf().Shutdown();
    EXPECT_EQ(allocator.Live(), 0u);
    EXPECT_TRUE(font.Gsub().mScriptList.mScripts.empty());
}

} // namespace
