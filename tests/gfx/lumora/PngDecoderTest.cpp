/*
 * Checks the PNG decoder png2native against libpng. Pictures of every kind are encoded with the
 * support encoder and compared texel by texel in the decoder's power-of-two padded buffer, where
 * the padding must be zero. Further tests check the reported source bits per pixel, every filter
 * type, power-of-two rounding, a result of -1 for refused input, and that truncated image data
 * leaves the missing texels transparent.
 */
#include "gfx/lumora/ImageLoaders.h"

#include "support/PngFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using PngTest::PngSpec;

// Holds one decode's outcome, with result -1 until a decode runs. It takes ownership of the pixel
// buffer that png2native hands back.
struct Decoded {
    int result = -1;
    std::unique_ptr<unsigned[]> pixels;
    unsigned paddedWidth = 0, paddedHeight = 0, width = 0, height = 0, bits = 0;
};

Decoded Decode(std::vector<uint8_t> bytes)
{
    Decoded d;
    unsigned* pixels = nullptr;
    // The byte count is passed as int, and every size and depth comes back through an out-pointer.
    d.result = Lumora::png2native(bytes.data(), int(bytes.size()), &pixels, &d.paddedWidth,
        &d.paddedHeight, &d.width, &d.height, &d.bits);
    d.pixels.reset(pixels);
    return d;
}

// The picture matches libpng's decoding and the padding is transparent black.
void ExpectMatchesLibpng(const PngSpec& spec, const std::string& label)
{
    const std::vector<uint8_t> png = PngTest::EncodePng(spec);
    ASSERT_FALSE(png.empty()) << label;
    std::vector<uint32_t> reference;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(PngTest::ReferenceDecode(png, reference, width, height)) << label;
    const Decoded d = Decode(png);
    ASSERT_EQ(d.result, 0) << label;
    EXPECT_EQ(d.width, spec.width) << label;
    EXPECT_EQ(d.height, spec.height) << label;
    EXPECT_EQ(d.paddedWidth, Lumora::RoundUpToPowerOfTwo(spec.width)) << label;
    EXPECT_EQ(d.paddedHeight, Lumora::RoundUpToPowerOfTwo(spec.height)) << label;
    size_t wrong = 0;
    // Every texel of the padded buffer is checked. Reference rows are width texels long, and
    // texels outside the picture must be 0.
    for (uint32_t y = 0; y < d.paddedHeight; ++y) {
        for (uint32_t x = 0; x < d.paddedWidth; ++x) {
            const bool inside = x < width && y < height;
            const uint32_t expected = inside ? reference[y * width + x] : 0;
            // Mismatches are counted rather than reported one by one, so a bad picture gives one
            // failure per kind.
            wrong += d.pixels[y * d.paddedWidth + x] != expected;
        }
    }
    EXPECT_EQ(wrong, 0u) << label;
}

TEST(PngDecoder, MatchesLibpngForEveryKind)
{
    for (const PngTest::PngKind& kind : PngTest::AllPngKinds())
        ExpectMatchesLibpng(kind.spec, kind.label);
}

TEST(PngDecoder, ReportsTheSourceBitsPerPixel)
{
    // The bits per pixel are channels times depth (16-bit RGB gives 3 × 16 = 48), while 4-bit grey
    // and a 1-bit palette picture are both reported as 8.
    struct Case {
        PngSpec spec;
        unsigned bits;
    } cases[] = {
        {{7, 5, PNG_COLOR_TYPE_RGB, 8}, 24},
        {{9, 9, PNG_COLOR_TYPE_RGBA, 8}, 32},
        {{6, 3, PNG_COLOR_TYPE_GRAY, 4}, 8},
        {{5, 4, PNG_COLOR_TYPE_GRAY, 16}, 16},
        {{5, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 8}, 16},
        {{5, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 16}, 32},
        {{3, 5, PNG_COLOR_TYPE_RGB, 16}, 48},
        {{4, 6, PNG_COLOR_TYPE_RGBA, 16}, 64},
        {{10, 3, PNG_COLOR_TYPE_PALETTE, 1, 0, false, 2, 1}, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(PngTest::EncodePng(c.spec)).bits, c.bits)
            << c.spec.colourType << " " << c.spec.depth;
}

TEST(PngDecoder, UndoesEveryFilterType)
{
    const int filters[]
        = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    // Each filter type is tried for RGB and RGBA at depths 8 and 16, and once for a 2-bit palette
    // picture.
    for (int filter : filters) {
        for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA}) {
            for (int depth : {8, 16}) {
                PngSpec spec {13, 11, colourType, depth, filter};
                ExpectMatchesLibpng(spec,
                    "filter " + std::to_string(filter) + " type " + std::to_string(colourType)
                        + " depth " + std::to_string(depth));
            }
        }
        ExpectMatchesLibpng(
            {9, 7, PNG_COLOR_TYPE_PALETTE, 2, filter, false, 4, 4}, "palette filter");
    }
}

TEST(PngDecoder, PadsToPowersOfTwoWithTransparentBlack)
{
    // A 3x5 picture pads to 4x8. pixels[3] is column 3 of row 0, pixels[20] is the first texel of
    // row 5, and an opaque RGB texel has 255 in its top byte.
    const Decoded d = Decode(PngTest::EncodePng({3, 5, PNG_COLOR_TYPE_RGB, 8}));
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.paddedWidth, 4u);
    EXPECT_EQ(d.paddedHeight, 8u);
    EXPECT_EQ(d.pixels[3], 0u); // right of the first row
    EXPECT_EQ(d.pixels[5 * 4], 0u); // below the picture
    EXPECT_EQ(d.pixels[0] >> 24, 255u);
    const std::pair<uint32_t, uint32_t> rounding[]
        = {{1, 1}, {3, 4}, {5, 8}, {8, 8}, {12, 16}, {4096, 4096}};
    for (const auto& [value, power] : rounding)
        EXPECT_EQ(Lumora::RoundUpToPowerOfTwo(value), power) << value;
}

TEST(PngDecoder, RefusesWhatItCannotDecode)
{
    std::vector<uint8_t> valid = PngTest::EncodePng({4, 4, PNG_COLOR_TYPE_RGB, 8});
    // This keeps the 8-byte signature and follows it at once with an empty IEND chunk, so there is
    // no IHDR.
    std::vector<uint8_t> noHeader(valid.begin(), valid.begin() + 8);
    noHeader.insert(noHeader.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    std::vector<uint8_t> badSignature = valid;
    badSignature[1] = 'Q';
    std::vector<uint8_t> palette
        = PngTest::EncodePng({4, 4, PNG_COLOR_TYPE_PALETTE, 8, 0, false, 4});
    std::vector<uint8_t> noPalette = palette;
    // The search finds the chunk type, and stepping back 4 bytes reaches its length field. The
    // erase removes the length, type and CRC (12 bytes) plus 3 × 4 palette bytes.
    const auto plte = std::search(noPalette.begin(), noPalette.end(), "PLTE", "PLTE" + 4) - 4;
    noPalette.erase(plte, plte + 12 + 3 * 4);
    struct Case {
        std::string label;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"short", {137, 80, 78, 71}},
        {"bad signature", badSignature},
        {"no header", noHeader},
        {"width beyond the largest side", PngTest::EncodePng({4097, 1, PNG_COLOR_TYPE_RGB, 8})},
        {"interlaced", PngTest::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, 0, true})},
        {"palette picture without a palette", noPalette},
    };
    // Each damage listed by the support code is applied to the valid picture and must also be
    // refused.
    for (const PngTest::PngDamage& damage : PngTest::kPngDamages)
        cases.push_back({damage.label, PngTest::Damage(valid, damage.fault)});
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes).result, -1) << c.label;
}

TEST(PngDecoder, TruncatedImageDataLeavesTheRestTransparent)
{
    std::vector<uint8_t> png = PngTest::EncodePng({16, 16, PNG_COLOR_TYPE_RGBA, 8});
    // Cutting the file to two thirds loses image data, yet the decode still returns 0, and the
    // last texel (15,15) stays transparent black.
    png.resize(png.size() * 2 / 3);
    const Decoded d = Decode(png);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(d.pixels[15 * 16 + 15], 0u);
}

} // namespace
