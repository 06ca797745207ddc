// Glyph rasterisation through the outline font against FreeType called
// directly on the same glyphs with the same load flags and render mode. The
// closing table gives the outline font's time over FreeType's (1.00: no
// cost of its own).
#include "TextBenchRatios.h"
#include "text/OutlineFont.h"
#include "text/TextLibrary.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace Qorv::Text;

const std::vector<uint8_t>& FaceBytes()
{
    // The face file is read once per process, and the same bytes feed both benchmarks; a missing
    // file gives an empty vector, which then fails to open.
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(std::string(DAVIVOV_TEST_FONTS_DIR) + "/DejaVuSans.ttf", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

const char16_t kText[] = u"The quick brown fox jumps over the lazy dog 0123456789";
// UTF-16 units without the terminator: 54 for this text.
constexpr size_t kGlyphs = sizeof kText / sizeof kText[0] - 1;

void OutlineFontGlyphs(benchmark::State& state)
{
    // Init comes before the font is opened, and Shutdown comes only after Close.
    Init();
    OutlineFont font;
    const auto& bytes = FaceBytes();
    if (!font.Open(bytes.data(), static_cast<uint32_t>(bytes.size()), 0)
        || !font.SetTransform(float(state.range(0)), 0, 0)) {
        state.SkipWithError("the face did not open");
        return;
    }
    font.SetSmoothing(kSmoothEnabled);
    uint16_t ids[kGlyphs];
    // The glyph ids are resolved once, outside the timed loop.
    font.GetGlyphIds(kText, kGlyphs, ids, true, 2, true);
    for (auto _ : state) {
        for (uint16_t id : ids) {
            const Font::GlyphBitmap* bitmap = nullptr;
            font.RenderGlyphBitmap(&bitmap, id, 0, 0, 0);
            benchmark::DoNotOptimize(bitmap);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kGlyphs));
    font.Close();
    Shutdown();
}

void FreeTypeGlyphs(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    const auto& bytes = FaceBytes();
    if (FT_Init_FreeType(&library) != 0
        || FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &face) != 0) {
        state.SkipWithError("the face did not open");
        return;
    }
    // FreeType takes the size in 26.6 fixed point: 16 becomes 1024, at 96 dpi on both axes.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(state.range(0) * 64), 96, 96);
    FT_UInt ids[kGlyphs];
    for (size_t i = 0; i < kGlyphs; ++i) {
        ids[i] = FT_Get_Char_Index(face, kText[i]);
    }
    for (auto _ : state) {
        for (FT_UInt id : ids) {
            // Each glyph is loaded without hinting and then rendered in normal mode, which gives
            // an 8-bit anti-aliased bitmap.
            FT_Load_Glyph(face, id, FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kGlyphs));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(OutlineFontGlyphs)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(FreeTypeGlyphs)->Arg(16)->Arg(32)->Arg(64);

// Registers the pair for the closing ratio table; kRatio exists so that the registration runs
// during static initialisation.
const bool kRatio = TextBench::RegisterRatio(
    "OutlineFontGlyphs", "FreeTypeGlyphs", "Outline font time against FreeType called directly");

} // namespace
